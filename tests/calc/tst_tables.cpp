#include <QtTest>

#include "test_program.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "tables.h"

namespace {

using Lookup = double (*)(double);

// Two values agree to within a relative difference of 10^-14: the stored
// slopes, rounded to 15 significant digits, make a line miss the next row's
// anchor by about 3 × 10^-15 of the value; a constant mistyped in any of its
// first dozen digits misses it by far more.
bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

// Follows the chain of lines between a and b without knowing where its rows
// end: a piece whose midpoint lies on the chord of its ends is one straight
// line, or lines meeting without a step (a step of height h moves the
// midpoint h/2 off the chord wherever it lies); any other piece is halved
// until its ends are neighbouring doubles, which must then have close
// values. Returns the first argument where the chain steps, or NaN.
double FindStep(Lookup lookup, double a, double b) {
    const double fa = lookup(a), fb = lookup(b);
    if (std::nextafter(a, b) == b) return Close(fa, fb) ? NAN : a;
    const double middle = a + (b - a) / 2;
    if (Close(lookup(middle), fa + (fb - fa) / 2)) return NAN;
    const double step = FindStep(lookup, a, middle);
    return std::isnan(step) ? FindStep(lookup, middle, b) : step;
}

}  // namespace

class TestTables : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }

    void specificResistance_data();
    void specificResistance() { CompareLookup(LookupSpecificResistance<>); }
    void correction_data();
    void correction() { CompareLookup(LookupCorrection<>); }
    void correctionBeyondTheDoubleRangeOverflows();
    void chainOfLines_data();
    void chainOfLines();

  private:
    static void CompareLookup(double (*lookup)(double)) {
        QFETCH(double, argument);
        QFETCH(double, expected);
        QCOMPARE(Hex(lookup(argument)), Hex(expected));
    }
};

void TestTables::specificResistance_data() {
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("expected");

    QTest::newRow("first anchor") << 12.5 << 32950000.0;
    QTest::newRow("first bound") << 15.75 << 8809000.0;
    QTest::newRow("exact anchor") << 50.0 << 15190.0;
    // A bound takes the row that ends there, whose stored slope misses the
    // next anchor in the last digits.
    QTest::newRow("bound 21.25") << 21.25 << 1643000.000000005;
    QTest::newRow("bound 100") << 100.0 << 365.2999999999993;
    QTest::newRow("extended constants") << 110.0 << 234.43157894736845;
    QTest::newRow("below the first anchor") << 10.0 << 51520000.0;
    QTest::newRow("zero") << 0.0 << 125800000.0;
    QTest::newRow("negative") << -100.0 << 868600000.0;
    QTest::newRow("last bound") << 1500.0 << 0.0002118;
    QTest::newRow("just beyond the table") << 1500.000001 << 0.0001;
    QTest::newRow("beyond the table") << 2000.0 << 0.0001;
}

void TestTables::correction_data() {
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("expected");

    QTest::newRow("zero") << 0.0 << 1.62;
    QTest::newRow("first anchor") << 0.2 << 1.41;
    QTest::newRow("negative") << -1.0 << 2.67;
    QTest::newRow("inside a row") << 0.35367765734841333 << 1.248638459784166;
    // The doubles nearest the inexact bounds fall on either side of the
    // bounds' extended values; both rows meet there in the same double.
    QTest::newRow("0.4") << 0.4 << 1.2;
    QTest::newRow("0.6") << 0.6 << 1.1;
    QTest::newRow("0.7") << 0.7 << 1.085;
    QTest::newRow("0.8") << 0.8 << 1.06;
    QTest::newRow("0.9") << 0.9 << 1.04;
    QTest::newRow("1") << 1.0 << 1.03;
    QTest::newRow("1.2") << 1.2 << 1.0;
    QTest::newRow("just above 1.2") << 1.2000000000000002 << 1.0;
    QTest::newRow("fast") << 5.0 << 1.0;
}

void TestTables::correctionBeyondTheDoubleRangeOverflows() {
    InitFloatMode();
    QVERIFY(std::isfinite(LookupCorrection(-1.7e308)));
    QVERIFY(FloatModeIsClean());

    QCOMPARE(LookupCorrection(-1.75e308), std::numeric_limits<double>::infinity());
    InitFloatMode();
}

// Each table as a whole, without a copy of its rows: from below its first
// anchor to its last bound the value falls at every step of a fine grid, and
// every row's line meets the next row's line at their shared bound.
void TestTables::chainOfLines_data() {
    QTest::addColumn<Lookup>("lookup");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("fallsToTheEnd");

    QTest::newRow("specific resistance")
        << Lookup(LookupSpecificResistance<>) << 0.0 << 1500.0 << 0.125 << true;
    // Beyond the table the factor stays 1.
    QTest::newRow("correction") << Lookup(LookupCorrection<>) << -1.0 << 2.0 << 1.0 / 1024 << false;
}

void TestTables::chainOfLines() {
    QFETCH(Lookup, lookup);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(bool, fallsToTheEnd);

    for (double x = from; x < to; x += step) {
        const double next = x + step;
        const double fx = lookup(x), fnext = lookup(next);
        if ((fallsToTheEnd || fnext != 1.0) && !(fnext < fx))
            QFAIL(qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                                 .arg(fx, 0, 'g', 17)
                                 .arg(x)
                                 .arg(fnext, 0, 'g', 17)
                                 .arg(next)));
        const double stepAt = FindStep(lookup, x, next);
        if (!std::isnan(stepAt))
            QFAIL(qPrintable(QStringLiteral("the value steps from %1 at %2 to %3 just above it")
                                 .arg(lookup(stepAt), 0, 'g', 17)
                                 .arg(stepAt, 0, 'g', 17)
                                 .arg(lookup(std::nextafter(stepAt, to)), 0, 'g', 17)));
    }
    QVERIFY(FloatModeIsClean());
}

TEST_GUILESS_CLASS(TestTables)
#include "tst_tables.moc"
