/*
 * Runs each calculation through two calculators, one on X87Extended and one on SoftExtended, and
 * fails with a text that tells where they differ. Both tests end in Compare, which calls Run once
 * for each calculator and then sets the outcomes and the records side by side. The calculators
 * live as long as the test object, so what one calculation leaves in a record is there when the
 * next begins. Both must therefore get the same texts and the same mark in the same order.
 */
#include <QtTest>

#include "calculation_texts.h"
#include "errors.h"
#include "extended.h"
#include "float_bits.h"
#include "float_mode.h"
#include "head_loss.h"
#include "test_program.h"

#include <string>

// The x87 and MPFR compute every calculation alike: the same result text or
// error, and the same ten quantities, bit for bit. Each keeps its own record
// through the same runs, so a failed run's leftovers are compared too.
class TestArithmeticsAgree : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }

    void agreeOnExtremes_data();
    void agreeOnExtremes();
    void agreeOnGeneratedCalculations_data();
    void agreeOnGeneratedCalculations();

  private:
    // Returns an empty text when both agree, else what differs.
    QString Compare(const std::string& flow, const std::string& diameter,
                    const std::string& length);

    BasicCalculator<X87Extended> x87_;
    BasicCalculator<SoftExtended> soft_;
};

namespace {

// How a run ended: its result text, or its error class and message.
template <class Ext>
std::string Run(BasicCalculator<Ext>& calculator, const std::string& flow,
                const std::string& diameter, const std::string& length) {
    try {
        return calculator.CalculateHeadLoss(flow, diameter, length);
    } catch (const Exception& error) {
        // The class name goes in front of the message, so two errors that read alike but differ in
        // class still count as a difference.
        return std::string(error.ClassName()) + ": " + error.Message();
    }
}

}  // namespace

// Both runs come before any check, so the calculators stay in step even when their outcomes
// differ, and one report can hold the outcome and several quantities together.
QString TestArithmeticsAgree::Compare(const std::string& flow, const std::string& diameter,
                                      const std::string& length) {
    const std::string x87 = Run(x87_, flow, diameter, length);
    const std::string soft = Run(soft_, flow, diameter, length);
    QString differences;
    if (x87 != soft)
        differences += QString("x87 gives %1, MPFR %2; ").arg(x87.c_str(), soft.c_str());
    for (const TCalcStateField& field : kCalcStateFields) {
        // Comparing the bits as text tells +0 from -0 and lets equal NaN patterns match; == on the
        // doubles would do neither.
        const QString a = Hex(x87_.CalcState().*field.member),
                      b = Hex(soft_.CalcState().*field.member);
        if (a != b) differences += QString("%1: x87 %2, MPFR %3; ").arg(field.name, a, b);
    }
    // This is asked of the type and not of soft_, so the state belongs to no single calculator and
    // a fault left here could reach a later calculation.
    if (SoftExtended::FaultPending()) differences += "MPFR fault left pending; ";
    if (differences.isEmpty()) return differences;
    // The mark is part of the report because the three texts cannot be read without it. All five
    // values go in by one arg call, so a percent sign inside a text is not taken for a place to
    // fill.
    return QString("flow '%1', diameter '%2', length '%3' (mark '%4'): %5")
        .arg(flow.c_str(), diameter.c_str(), length.c_str(), QString(x87_.DecimalMark()),
             differences);
}

void TestArithmeticsAgree::agreeOnExtremes_data() {
    // The columns are texts and not numbers because a double could not carry rows such as 1e-4940
    // or 6.4717e311.
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("length");

    QTest::newRow("reference") << "100"
                               << "100"
                               << "1000";
    QTest::newRow("flow just below the overflow of its double") << "6.4717e311"
                                                                << "100"
                                                                << "1";
    QTest::newRow("flow just above it") << "6.4718e311"
                                        << "100"
                                        << "1";
    // This length and the next differ only in their last digit, 3 against 2, around the midpoint
    // between the largest double and 2^1024. Rounding to nearest even takes the midpoint itself
    // up, out of the double's range.
    QTest::newRow("length halfway above the largest double")
        << "3600"
        << "100"
        << "1.797693134862315807937289714053e308";
    QTest::newRow("length just below that halfway") << "3600"
                                                    << "100"
                                                    << "1.797693134862315807937289714052e308";
    QTest::newRow("subnormal double length") << "100"
                                             << "100"
                                             << "4.9406564584124654e-324";
    // Half the smallest subnormal double is 2.47032822920623272...e-324, slightly more than this
    // text, so the value rounds to zero as a double although the extended format can hold it.
    QTest::newRow("below half the smallest subnormal") << "100"
                                                       << "100"
                                                       << "2.4703282292062327e-324";
    QTest::newRow("extended subnormal flow") << "1e-4940"
                                             << "100"
                                             << "1000";
    QTest::newRow("below the extended range") << "1e-4999"
                                              << "100"
                                              << "1000";
    QTest::newRow("largest extended") << "1.18973149535723176502e4932"
                                      << "x"
                                      << "1";
    // The largest extended value is about 1.189731495357231765021e4932 and half a step above it
    // lies near ...765053e4932. The row before ends in 502 and stays in range; this one ends in
    // 509 and rounds beyond it.
    QTest::newRow("beyond the extended range") << "1.18973149535723176509e4932"
                                               << "x"
                                               << "1";
    QTest::newRow("zero diameter") << "100"
                                   << "0"
                                   << "1000";
    QTest::newRow("zero diameter and flow") << "0"
                                            << "0"
                                            << "1000";
    // The area goes with the square of the diameter: 1e-200 squared is 1e-400 and, in the next
    // row, 1e200 squared is 1e400. Both lie outside the range of a double but inside that of the
    // extended format.
    QTest::newRow("cross-section too small") << "100"
                                             << "1e-200"
                                             << "1000";
    QTest::newRow("cross-section too large") << "100"
                                             << "1e200"
                                             << "1000";
    QTest::newRow("velocity too large") << "1e300"
                                        << "1e-150"
                                        << "1";
    QTest::newRow("correction too large") << "-1e308"
                                          << "1e-140"
                                          << "1";
    // More digits than the 64-bit significand can keep, so both arithmetics have to round the same
    // long text alike.
    QTest::newRow("long digits") << "123456789012345678901234567890.123456789012345678901234567890"
                                 << "100.000000000000000000000000000000001"
                                 << "1000";
}

// Sets no mark and uses the one the calculators hold. Qt Test runs the slots in the order they are
// declared, so this one comes before the generated calculations, which leave a comma behind, while
// the texts here are written with a full stop.
void TestArithmeticsAgree::agreeOnExtremes() {
    QFETCH(QString, flow);
    QFETCH(QString, diameter);
    QFETCH(QString, length);
    const QString differences =
        Compare(flow.toStdString(), diameter.toStdString(), length.toStdString());
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestArithmeticsAgree::agreeOnGeneratedCalculations_data() {
    QTest::addColumn<char>("mark");
    QTest::newRow("full stop") << '.';
    QTest::newRow("comma") << ',';
}

void TestArithmeticsAgree::agreeOnGeneratedCalculations() {
    QFETCH(char, mark);
    // Both calculators and the generator below take the same mark; with unequal marks a difference
    // would say nothing about the arithmetic.
    x87_.SetDecimalMark(mark);
    soft_.SetDecimalMark(mark);
    CalculationTexts texts(20261216, mark);
    for (int run = 0; run < 500'000; ++run) {
        const auto [flow, diameter, length] = texts.Next();
        const QString differences = Compare(flow, diameter, length);
        // QFAIL returns from the test, so the first difference ends the runs for this mark.
        if (!differences.isEmpty()) QFAIL(qPrintable(differences));
    }
}

TEST_GUILESS_CLASS(TestArithmeticsAgree)
#include "tst_arithmetics_agree.moc"
