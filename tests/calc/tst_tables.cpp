#include <QtTest>

#include <cmath>
#include <limits>

#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "tables.h"

class TestTables : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }

    void specificResistance_data();
    void specificResistance() { CompareLookup(LookupSpecificResistance); }
    void correction_data();
    void correction() { CompareLookup(LookupCorrection); }
    void correctionBeyondTheDoubleRangeOverflows();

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

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
