/*
 * Runs the calculator on the shared cases and compares the quantities it stores through their Hex
 * texts, so that a difference too small for the shown result still counts. Cases with a result run
 * on a fresh calculator. Cases with an error run after the reference case, whose known values then
 * reveal which fields the failed run wrote. The floating-point mode is set once, before the first
 * test, and both tests check that it is still clean afterwards.
 */
#include <QtTest>

#include "calculation_cases.h"
#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "head_loss.h"
#include "store_order.h"
#include "test_program.h"

#include <algorithm>

namespace {

// An unknown name is a mistake in the expected data, so qFatal ends the whole program. It does not
// return, and the function needs no value after the loop.
double Field(const TCalcState& state, const QString& name) {
    for (const TCalcStateField& field : kCalcStateFields)
        if (name == QLatin1String(field.name)) return state.*field.member;
    qFatal("no field %s", qPrintable(name));
}

void CompareQuantities(const TCalcState& state, const Quantities& expected) {
    for (const auto& [name, value] : expected) {
        // QFAIL returns from this helper only: the row is marked as failed, but the calling test
        // goes on with its next statement.
        if (Hex(Field(state, name)) != Hex(value))
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")
                                 .arg(name, Hex(Field(state, name)), Hex(value))));
    }
}

std::string Run(Calculator& calculator, const CalculationCase& c) {
    return calculator.CalculateHeadLoss(c.flow.toStdString(), c.diameter.toStdString(),
                                        c.length.toStdString());
}

void RunReference(Calculator& calculator) {
    QCOMPARE(QString::fromStdString(Run(calculator, ReferenceCase())), ReferenceCase().shown);
}

}  // namespace

class TestHeadLoss : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }

    void computesQuantities_data();
    void computesQuantities();
    void failureStopsAtItsStep_data();
    void failureStopsAtItsStep();
};

void TestHeadLoss::computesQuantities_data() {
    QTest::addColumn<CalculationCase>("calculation");
    for (const CalculationCase& c : CalculationCases())
        if (!c.IsError()) QTest::newRow(qPrintable(c.name)) << c;
}

void TestHeadLoss::computesQuantities() {
    QFETCH(CalculationCase, calculation);

    Calculator calculator;
    const std::string text = Run(calculator, calculation);

    QCOMPARE(QString::fromStdString(text), calculation.shown);
    // The constant has exactly seven decimals; the double nearest to pi has other bits and would
    // not pass.
    QCOMPARE(Hex(calculator.CalcState().PiValue), Hex(3.1415926));
    CompareQuantities(calculator.CalcState(), calculation.quantities);
    QVERIFY(FloatModeIsClean());
}

// Each failure after the reference run: the quantities of its own steps
// before the failing one, and the reference's from the failing step on.
void TestHeadLoss::failureStopsAtItsStep_data() {
    QTest::addColumn<CalculationCase>("calculation");
    for (const CalculationCase& c : CalculationCases())
        if (c.IsError()) QTest::newRow(qPrintable(c.name)) << c;
}

void TestHeadLoss::failureStopsAtItsStep() {
    QFETCH(CalculationCase, calculation);
    // The box ends the message with a period, as every message here ends in
    // a letter.
    QVERIFY(calculation.shown.endsWith(u'.'));

    Calculator calculator;
    RunReference(calculator);
    QString raised;
    // If nothing is thrown, raised stays empty and the comparison after the block reports the
    // missing error.
    try {
        Run(calculator, calculation);
    } catch (const Exception& error) {
        raised = error.ClassName();
        QCOMPARE(QString::fromStdString(error.Message()), calculation.shown.chopped(1));
    }
    QCOMPARE(raised, calculation.errorClass);

    CompareQuantities(calculator.CalcState(), calculation.quantities);
    const int failingStep = StoreStep(calculation.failingField.toStdString());
    QVERIFY(failingStep >= 0);
    Quantities kept;
    // With a failing step of 3, steps 0 to 2 were compared above with the case's own quantities,
    // and steps 3 to kStoreSteps - 1 must still hold what the reference run stored.
    for (int step = failingStep; step < kStoreSteps; ++step) {
        const auto isStep = [&](const auto& entry) {
            return StoreStep(entry.first.toStdString()) == step;
        };
        const Quantities& reference = ReferenceCase().quantities;
        const auto entry = std::find_if(reference.begin(), reference.end(), isStep);
        QVERIFY(entry != reference.end());
        kept.append(*entry);
    }
    CompareQuantities(calculator.CalcState(), kept);

    // Nothing of the failure lingers: the next run is bit for bit a fresh one.
    QVERIFY(FloatModeIsClean());
    // The mode is not set anew here, so this run starts with whatever the failed one left.
    RunReference(calculator);
    CompareQuantities(calculator.CalcState(), ReferenceCase().quantities);
}

TEST_GUILESS_CLASS(TestHeadLoss)
#include "tst_head_loss.moc"
