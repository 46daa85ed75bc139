/*
 * Turns the built-in table into a list of cases, once, for all callers in the program. Each line
 * passes through field splitting, conversion and consistency checks before it joins the list. Any
 * bad line ends the program through qFatal, so callers get either the whole table or nothing.
 */
#include "calculation_cases.h"

#include <QFile>
#include <QSet>
#include <QStringList>

namespace {

// Constructed at program start, so CalculationCases() must not be called from another file's
// static initializer.
const QSet<QString> kErrorClasses = {"EConvertError", "EOverflow", "EZeroDivide", "EInvalidOp"};

// The table's "none".
QString Optional(const QString& field) {
    return field == "-" ? QString() : field;
}

// QString::toDouble rounds correctly, so a shortest decimal text gives back
// its double exactly.
Quantities ReadQuantities(const QString& field, int line) {
    Quantities quantities;
    if (field == "-") return quantities;
    // For "v=1.5" the mark is at 1 and the value is read from 2 on. An empty name, an empty value
    // or a doubled space, which yields an empty pair, is fatal.
    for (const QString& pair : field.split(u' ')) {
        const qsizetype equals = pair.indexOf(u'=');
        bool ok = equals > 0;
        const double value = ok ? pair.mid(equals + 1).toDouble(&ok) : 0;
        if (!ok) qFatal("calculations.tsv:%d: '%s' is no name=value", line, qPrintable(pair));
        quantities.append({pair.left(equals), value});
    }
    return quantities;
}

QList<CalculationCase> ReadCases() {
    QFile file(":/calculations.tsv");
    if (!file.open(QIODevice::ReadOnly)) qFatal("calculations.tsv is not built into the test");
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<CalculationCase> cases;
    QSet<QString> names;
    for (int i = 0; i < lines.size(); ++i) {
        const int line = i + 1;
        if (lines[i].isEmpty() || lines[i].startsWith(u'#')) continue;
        const QStringList fields = lines[i].split(u'\t');
        // Must come before the fields are indexed below.
        if (fields.size() != 8)
            qFatal("calculations.tsv:%d: %lld fields instead of 8", line,
                   static_cast<long long>(fields.size()));
        const CalculationCase c{.name = fields[0],
                                .flow = fields[1],
                                .diameter = fields[2],
                                .length = fields[3],
                                .shown = fields[4],
                                .errorClass = Optional(fields[5]),
                                .failingField = Optional(fields[6]),
                                .quantities = ReadQuantities(fields[7], line)};
        if (c.IsError() && !kErrorClasses.contains(c.errorClass))
            qFatal("calculations.tsv:%d: no error class %s", line, qPrintable(c.errorClass));
        // Equal sides are the two bad cases: an error without a failing field (true, true) and a
        // result with one (false, false).
        if (c.IsError() == c.failingField.isEmpty())
            qFatal("calculations.tsv:%d: a failing step belongs to an error, and only to one",
                   line);
        if (c.shown.isEmpty()) qFatal("calculations.tsv:%d: nothing shown", line);
        if (names.contains(c.name))
            qFatal("calculations.tsv:%d: a second '%s'", line, qPrintable(c.name));
        names.insert(c.name);
        cases.append(c);
    }
    if (cases.isEmpty()) qFatal("calculations.tsv holds no case");
    return cases;
}

}  // namespace

const QList<CalculationCase>& CalculationCases() {
    // Read at the first call; the reference stays valid until the program ends.
    static const QList<CalculationCase> cases = ReadCases();
    return cases;
}

const CalculationCase& ReferenceCase() {
    for (const CalculationCase& c : CalculationCases())
        if (c.name == "reference") return c;
    qFatal("calculations.tsv holds no case named reference");
}
