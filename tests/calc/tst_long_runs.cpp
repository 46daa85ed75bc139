#include <QtTest>

#include "calculation_cases.h"
#include "errors.h"
#include "float_mode.h"
#include "head_loss.h"
#include "process_memory.h"
#include "store_order.h"
#include "test_program.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFields = kStoreSteps;

// A run and how it ends: the result text, or the error class and the number
// of fields (in store order) written before the failing step.
struct Case {
    std::string flow;
    std::string diameter;
    std::string length;
    std::string errorClass;  // empty for a result
    std::string shown;       // the result text
    int stored;
};

// The shared table's cases, their texts converted once for the many runs.
std::vector<Case> ReadCases() {
    std::vector<Case> cases;
    for (const CalculationCase& c : CalculationCases()) {
        const int stored = c.IsError() ? StoreStep(c.failingField.toStdString()) : kFields;
        if (stored < 0) qFatal("%s: no field %s", qPrintable(c.name), qPrintable(c.failingField));
        cases.push_back({c.flow.toStdString(), c.diameter.toStdString(), c.length.toStdString(),
                         c.errorClass.toStdString(), c.IsError() ? "" : c.shown.toStdString(),
                         stored});
    }
    return cases;
}

bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Runs a case and checks it against the record as it stood before: the
// outcome, this run's fields equal to `values` (the case's own quantities),
// the later fields untouched, nothing infinite, the mode clean. Returns a
// description of the first difference, or an empty text.
std::string RunAndCheck(Calculator& calculator, const Case& c, const double* values) {
    const TCalcState before = calculator.CalcState();
    std::string shown, raised;
    try {
        shown = calculator.CalculateHeadLoss(c.flow, c.diameter, c.length);
    } catch (const Exception& error) {
        raised = error.ClassName();
    }
    const auto where = [&](const std::string& what) {
        return what + " for '" + c.flow + "', '" + c.diameter + "', '" + c.length + "'";
    };
    if (raised != c.errorClass) return where("outcome " + raised);
    if (c.errorClass.empty() && shown != c.shown) return where("result " + shown);
    if (!FloatModeIsClean()) return where("floating-point mode left dirty");
    for (int i = 0; i < kFields; ++i) {
        const double field = calculator.CalcState().*kStoreOrder[i];
        if (!std::isfinite(field)) return where("a field that is not finite");
        if (!Same(field, i < c.stored ? values[i] : before.*kStoreOrder[i]))
            return where(i < c.stored ? "a changed quantity" : "a field the failed step kept");
    }
    if (c.stored > 3 && calculator.CalcState().PiValue != 3.1415926) return where("PiValue");
    return {};
}

}  // namespace

// Many runs in a row, results and failures mixed, as a long session at the
// window would make them: nothing accumulates and nothing drifts.
class TestLongRuns : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }
    void millionCalculations();
};

void TestLongRuns::millionCalculations() {
    constexpr long kRuns = 1'000'000;
    constexpr long kWarmUp = 20'000;
    const std::vector<Case> cases = ReadCases();
    const int caseCount = static_cast<int>(cases.size());

    // Each case's own quantities, taken from its first run.
    Calculator calculator;
    std::vector<std::array<double, kFields>> values(caseCount);
    for (int i = 0; i < caseCount; ++i) {
        const TCalcState before = calculator.CalcState();
        std::array<double, kFields> first{};
        try {
            calculator.CalculateHeadLoss(cases[i].flow, cases[i].diameter, cases[i].length);
        } catch (const Exception&) {
        }
        for (int f = 0; f < kFields; ++f) first[f] = calculator.CalcState().*kStoreOrder[f];
        // The record before this first run must be kept from the failing step on.
        for (int f = cases[i].stored; f < kFields; ++f)
            QVERIFY(Same(first[f], before.*kStoreOrder[f]));
        values[i] = first;
    }

    // Each figure read once before the runs: under qemu-user the first
    // reading of the resident set grows the emulator's own memory by about
    // 2 MB, which the growth below must not count.
    ResidentBytes();
    LiveHeapBytes();

    std::mt19937 random(20240605);
    std::uniform_int_distribution<int> pick(0, caseCount - 1);
    std::size_t heapAfterWarmUp = 0;
#ifndef HEADLOSS_ASAN
    std::size_t residentAfterWarmUp = 0;
#endif
    int results = 0;
    for (long run = 0; run < kRuns; ++run) {
        if (run == kWarmUp) {
            heapAfterWarmUp = LiveHeapBytes();
#ifndef HEADLOSS_ASAN
            residentAfterWarmUp = ResidentBytes();
#endif
        }
        const int i = pick(random);
        results += cases[i].errorClass.empty();
        const std::string difference = RunAndCheck(calculator, cases[i], values[i].data());
        if (!difference.empty())
            QFAIL(qPrintable(QStringLiteral("run %1: %2").arg(run).arg(difference.c_str())));
    }
    // Both kinds of run were made plenty of times.
    QVERIFY(results > kRuns / 4 && results < kRuns * 3 / 4);

    // A leak of even one byte per run would show as a megabyte here. A
    // measurement that fails reads 0, which no process in use has. Both
    // figures are read before anything is reported: under qemu-user the
    // first message's code grows the emulator's own memory by about 2 MB.
    const std::size_t heapAtEnd = LiveHeapBytes();
#ifndef HEADLOSS_ASAN
    const std::size_t residentAtEnd = ResidentBytes();
#endif
    QVERIFY2(heapAfterWarmUp > 0 && heapAtEnd > 0, "the heap in use could not be measured");
    const long heapGrowth = static_cast<long>(heapAtEnd) - static_cast<long>(heapAfterWarmUp);
    qInfo("heap in use after the warm-up: %zu bytes; growth over %ld runs: %ld bytes",
          heapAfterWarmUp, kRuns - kWarmUp, heapGrowth);
    QVERIFY2(heapGrowth <= 64 * 1024,
             qPrintable(QStringLiteral("heap grew by %1 bytes").arg(heapGrowth)));
    // AddressSanitizer's quarantine grows the resident set by design; its
    // heap count above is the measure there.
#ifndef HEADLOSS_ASAN
    QVERIFY2(residentAfterWarmUp > 0 && residentAtEnd > 0,
             "the resident set could not be measured");
    const long residentGrowth =
        static_cast<long>(residentAtEnd) - static_cast<long>(residentAfterWarmUp);
    qInfo("resident set growth: %ld bytes", residentGrowth);
    QVERIFY2(residentGrowth <= 1024 * 1024,
             qPrintable(QStringLiteral("resident memory grew by %1 bytes").arg(residentGrowth)));
#endif
}

TEST_GUILESS_CLASS(TestLongRuns)
#include "tst_long_runs.moc"
