#include <QtTest>

#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "head_loss.h"

#include <cmath>

using Quantities = QList<QPair<QString, double>>;

namespace {

double Field(const TCalcState& state, const QString& name) {
    for (const TCalcStateField& field : kCalcStateFields)
        if (name == QLatin1String(field.name)) return state.*field.member;
    qFatal("no field %s", qPrintable(name));
}

void CompareQuantities(const TCalcState& state, const Quantities& expected) {
    for (const auto& [name, value] : expected) {
        if (Hex(Field(state, name)) != Hex(value))
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")
                                 .arg(name, Hex(Field(state, name)), Hex(value))));
    }
}

// The run every other result is measured against: its record is known to
// the last bit.
const Quantities kReferenceQuantities = {
    {"FlowRate", 0.027777777777777776},
    {"Diameter", 100},
    {"PipeLength", 1000},
    {"ResistanceFactor", 365.2999999999993},
    {"SpecificResistance", 365.2999999999993},
    {"Correction", 1},
    {"Velocity", 3.536776573484133},
    {"CrossSection", 0.007853981500000001},
    {"PiValue", 3.1415926},
    {"HeadLoss", 281.8672839506167},
};

// The fields in the order a run stores them.
const QStringList kStepOrder = {"FlowRate",         "Diameter", "PipeLength",         "PiValue",
                                "CrossSection",     "Velocity", "SpecificResistance", "Correction",
                                "ResistanceFactor", "HeadLoss"};

void RunReference() {
    QCOMPARE(CalculateHeadLoss("100", "100", "1000"), std::string("281.867283950617"));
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
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Quantities>("quantities");

    QTest::newRow("reference") << "100"
                               << "100"
                               << "1000"
                               << "281.867283950617" << kReferenceQuantities;
    QTest::newRow("diameter on a bound takes the row ending there")
        << "36"
        << "100"
        << "1000"
        << "36.5299999999999"
        << Quantities{{"FlowRate", 0.01},
                      {"Velocity", 1.2732395664542882},
                      {"HeadLoss", 36.52999999999993}};
    QTest::newRow("low velocity is corrected") << "10"
                                               << "100"
                                               << "1000"
                                               << "3.51950331295644"
                                               << Quantities{{"Velocity", 0.35367765734841333},
                                                             {"Correction", 1.248638459784166},
                                                             {"HeadLoss", 3.5195033129564424}};
    QTest::newRow("zero flow") << "0"
                               << "100"
                               << "1000"
                               << "0"
                               << Quantities{{"Velocity", 0},
                                             {"Correction", 1.62},
                                             {"ResistanceFactor", 591.7859999999988},
                                             {"HeadLoss", 0}};
    QTest::newRow("negative flow extends the first correction row")
        << "-100"
        << "100"
        << "1000"
        << "1503.37168704355"
        << Quantities{{"Correction", 5.3336154021583395}, {"HeadLoss", 1503.3716870435474}};
    QTest::newRow("negative length")
        << "100"
        << "100"
        << "-1000"
        << "-281.867283950617" << Quantities{{"HeadLoss", -281.8672839506167}};
    QTest::newRow("negative diameter") << "100"
                                       << "-100"
                                       << "1000"
                                       << "670216049.382716"
                                       << Quantities{{"CrossSection", 0.007853981500000001},
                                                     {"SpecificResistance", 868600000},
                                                     {"HeadLoss", 670216049.382716}};
    // Dividing the parsed double instead would give 1.3541111111111113.
    QTest::newRow("flow divided in extended precision")
        << "4874.8"
        << "100"
        << "1000"
        << "669820.254020986" << Quantities{{"FlowRate", 1.354111111111111}};
    QTest::newRow("flow beyond the double range")
        << "6.4e311"
        << "1e150"
        << "0"
        << "0" << Quantities{{"FlowRate", 1.7777777777777777e308}};
    // Reading the text straight into a double would give 516.311877904929.
    QTest::newRow("length rounded once from extended")
        << "1"
        << "100"
        << "516.3118779049290765"
        << "0.0230356433771556" << Quantities{{"PipeLength", 516.3118779049291}};
    QTest::newRow("table constants in extended precision")
        << "1"
        << "110"
        << "1"
        << "2.87487816185414E-5" << Quantities{{"SpecificResistance", 234.43157894736845}};
    QTest::newRow("products kept in extended precision")
        << "36"
        << "100"
        << "1e308"
        << "3.65299999999999E306" << Quantities{{"HeadLoss", 3.6529999999999931e306}};
    QTest::newRow("head loss underflows to zero")
        << "1"
        << "100"
        << "1e-320"
        << "0" << Quantities{{"PipeLength", 1e-320}, {"HeadLoss", 0}};
    QTest::newRow("tiny flow") << "1e-200"
                               << "100"
                               << "1000"
                               << "0" << Quantities{{"Correction", 1.62}, {"HeadLoss", 0}};
}

void TestHeadLoss::computesQuantities() {
    QFETCH(QString, flow);
    QFETCH(QString, diameter);
    QFETCH(QString, length);
    QFETCH(QString, shown);
    QFETCH(Quantities, quantities);

    const std::string text =
        CalculateHeadLoss(flow.toStdString(), diameter.toStdString(), length.toStdString());

    QCOMPARE(QString::fromStdString(text), shown);
    QCOMPARE(CalcState.PiValue, 3.1415926);
    CompareQuantities(CalcState, quantities);
    QVERIFY(FloatModeIsClean());
}

void TestHeadLoss::failureStopsAtItsStep_data() {
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("errorClass");
    QTest::addColumn<QString>("message");
    // The field of the failing step: it and every field stored after it keep
    // the previous run's values.
    QTest::addColumn<QString>("failingField");
    // Some of the quantities this run stored before it failed.
    QTest::addColumn<Quantities>("stored");

    const QString convert = "EConvertError", overflow = "EOverflow";
    const QString zeroDivide = "EZeroDivide", invalid = "EInvalidOp";
    const QString overflowText = "Floating point overflow";
    const QString zeroDivideText = "Floating point division by zero";
    const QString invalidText = "Invalid floating point operation";

    QTest::newRow("empty flow") << ""
                                << "x"
                                << "1" << convert << "'' is not a valid floating point value"
                                << "FlowRate" << Quantities{};
    QTest::newRow("flow is read first")
        << "abc"
        << "x"
        << "1" << convert << "'abc' is not a valid floating point value"
        << "FlowRate" << Quantities{};
    QTest::newRow("text quoted as typed")
        << " 5%"
        << "100"
        << "1" << convert << "' 5%' is not a valid floating point value"
        << "FlowRate" << Quantities{};
    QTest::newRow("bad diameter after the flow is stored")
        << "36"
        << "1,5"
        << "1" << convert << "'1,5' is not a valid floating point value"
        << "Diameter" << Quantities{{"FlowRate", 0.01}};
    QTest::newRow("bad length") << "36"
                                << "100"
                                << "1 000" << convert
                                << "'1 000' is not a valid floating point value"
                                << "PipeLength"
                                << Quantities{{"FlowRate", 0.01}, {"Diameter", 100}};
    QTest::newRow("flow overflows before the diameter is read")
        << "1e400"
        << "x"
        << "1" << overflow << overflowText << "FlowRate" << Quantities{};
    QTest::newRow("diameter overflows")
        << "1"
        << "1e309"
        << "1" << overflow << overflowText << "Diameter" << Quantities{{"FlowRate", 1.0 / 3600}};
    QTest::newRow("length overflows") << "1"
                                      << "100"
                                      << "-1e4000" << overflow << overflowText << "PipeLength"
                                      << Quantities{{"FlowRate", 1.0 / 3600}};
    QTest::newRow("cross-section overflows")
        << "1"
        << "1e200"
        << "1" << overflow << overflowText << "CrossSection"
        << Quantities{{"Diameter", 1e200}, {"PipeLength", 1}, {"PiValue", 3.1415926}};
    QTest::newRow("zero diameter") << "5"
                                   << "0"
                                   << "1" << zeroDivide << zeroDivideText << "Velocity"
                                   << Quantities{{"FlowRate", 5.0 / 3600}, {"CrossSection", 0}};
    QTest::newRow("negative flow, zero diameter")
        << "-5"
        << "0"
        << "1" << zeroDivide << zeroDivideText << "Velocity"
        << Quantities{{"FlowRate", -5.0 / 3600}, {"CrossSection", 0}};
    QTest::newRow("cross-section too small for a double")
        << "1"
        << "1e-170"
        << "1" << zeroDivide << zeroDivideText << "Velocity"
        << Quantities{{"Diameter", 1e-170}, {"CrossSection", 0}};
    QTest::newRow("zero over zero") << "0"
                                    << "0"
                                    << "1" << invalid << invalidText << "Velocity"
                                    << Quantities{{"FlowRate", 0}, {"CrossSection", 0}};
    QTest::newRow("flow too small for a double is zero")
        << "1e-330"
        << "0"
        << "1" << invalid << invalidText << "Velocity"
        << Quantities{{"FlowRate", 0}, {"CrossSection", 0}};
    QTest::newRow("velocity overflows") << "3600"
                                        << "1e-158"
                                        << "1" << overflow << overflowText << "Velocity"
                                        << Quantities{{"FlowRate", 1}, {"CrossSection", 8e-323}};
    QTest::newRow("correction overflows")
        << "-3.6e311"
        << "853"
        << "1" << overflow << overflowText << "Correction"
        << Quantities{{"FlowRate", -1e308}, {"SpecificResistance", 0.00427057}};
    QTest::newRow("resistance factor overflows")
        << "-3.6e311"
        << "-1e6"
        << "1" << overflow << overflowText << "ResistanceFactor"
        << Quantities{{"Diameter", -1e6}, {"Correction", 1.3369015447770026e302}};
    QTest::newRow("head loss overflows")
        << "1e160"
        << "100"
        << "1" << overflow << overflowText << "HeadLoss" << Quantities{{"PipeLength", 1}};
    QTest::newRow("head loss overflows on a long pipe")
        << "3600"
        << "100"
        << "1e308" << overflow << overflowText << "HeadLoss"
        << Quantities{{"PipeLength", 1e308}, {"ResistanceFactor", 365.2999999999993}};
}

void TestHeadLoss::failureStopsAtItsStep() {
    QFETCH(QString, flow);
    QFETCH(QString, diameter);
    QFETCH(QString, length);
    QFETCH(QString, errorClass);
    QFETCH(QString, message);
    QFETCH(QString, failingField);
    QFETCH(Quantities, stored);

    RunReference();
    QString raised;
    try {
        CalculateHeadLoss(flow.toStdString(), diameter.toStdString(), length.toStdString());
    } catch (const Exception& error) {
        raised = error.ClassName();
        QCOMPARE(QString::fromStdString(error.Message()), message);
    }
    QCOMPARE(raised, errorClass);

    CompareQuantities(CalcState, stored);
    const int failingStep = kStepOrder.indexOf(failingField);
    QVERIFY(failingStep >= 0);
    Quantities kept;
    for (const QString& name : kStepOrder.mid(failingStep))
        kept.append(*std::find_if(kReferenceQuantities.begin(), kReferenceQuantities.end(),
                                  [&](const auto& entry) { return entry.first == name; }));
    CompareQuantities(CalcState, kept);

    // Nothing of the failure lingers: the next run is bit for bit a fresh one.
    QVERIFY(FloatModeIsClean());
    RunReference();
    CompareQuantities(CalcState, kReferenceQuantities);
}

QTEST_GUILESS_MAIN(TestHeadLoss)
#include "tst_head_loss.moc"
