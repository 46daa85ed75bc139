#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// The calculations that the tests of the calculation, the batch tool and
// the window share, read from calculations.tsv (built into each test as the
// resource :/calculations.tsv, so that a test needs no file beside it).

using Quantities = QList<QPair<QString, double>>;

struct CalculationCase {
    QString name;
    QString flow;
    QString diameter;
    QString length;
    QString shown;          // the head loss as shown, or the text of the error box
    QString errorClass;     // empty for a result
    QString failingField;   // the record's field of the failing step; empty for a result
    Quantities quantities;  // compared bit for bit

    bool IsError() const { return !errorClass.isEmpty(); }
};
Q_DECLARE_METATYPE(CalculationCase)

// Every case, in the table's order. A table that cannot be read ends the test.
const QList<CalculationCase>& CalculationCases();

// The worked example, the case named "reference": the run every other result
// is measured against, its record known to the last bit.
const CalculationCase& ReferenceCase();
