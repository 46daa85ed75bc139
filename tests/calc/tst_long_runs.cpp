#include <QtTest>

#include "decimal_mark.h"
#include "errors.h"
#include "float_mode.h"
#include "head_loss.h"
#include "process_memory.h"
#include "store_order.h"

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
    const char* flow;
    const char* diameter;
    const char* length;
    const char* errorClass;  // nullptr for a result
    const char* shown;       // the result text
    int stored;
};

const Case kCases[] = {
    {"100", "100", "1000", nullptr, "281.867283950617", kFields},
    {"36", "100", "1000", nullptr, "36.5299999999999", kFields},
    {"10", "100", "1000", nullptr, "3.51950331295644", kFields},
    {"0", "100", "1000", nullptr, "0", kFields},
    {"-100", "100", "1000", nullptr, "1503.37168704355", kFields},
    {"100", "-100", "1000", nullptr, "670216049.382716", kFields},
    {"4874.8", "100", "1000", nullptr, "669820.254020986", kFields},
    {"1", "100", "1e-320", nullptr, "0", kFields},
    {"1e-200", "100", "1000", nullptr, "0", kFields},
    {"", "x", "1", "EConvertError", nullptr, 0},
    {"abc", "x", "1", "EConvertError", nullptr, 0},
    {" 5%", "100", "1", "EConvertError", nullptr, 0},
    {"36", "1,5", "1", "EConvertError", nullptr, 1},
    {"36", "100", "1 000", "EConvertError", nullptr, 2},
    {"1e400", "x", "1", "EOverflow", nullptr, 0},
    {"1", "1e309", "1", "EOverflow", nullptr, 1},
    {"1", "100", "-1e4000", "EOverflow", nullptr, 2},
    {"1", "1e200", "1", "EOverflow", nullptr, 4},
    {"5", "0", "1", "EZeroDivide", nullptr, 5},
    {"0", "0", "1", "EInvalidOp", nullptr, 5},
    {"1", "1e-170", "1", "EZeroDivide", nullptr, 5},
    {"3600", "1e-158", "1", "EOverflow", nullptr, 5},
    {"-3.6e311", "853", "1", "EOverflow", nullptr, 7},
    {"-3.6e311", "-1e6", "1", "EOverflow", nullptr, 8},
    {"1e160", "100", "1", "EOverflow", nullptr, 9},
    {"3600", "100", "1e308", "EOverflow", nullptr, 9},
};
constexpr int kCaseCount = std::size(kCases);

bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Runs a case and checks it against the record as it stood before: the
// outcome, this run's fields equal to `values` (the case's own quantities),
// the later fields untouched, nothing infinite, the mode clean. Returns a
// description of the first difference, or an empty text.
std::string RunAndCheck(const Case& c, const double* values) {
    const TCalcState before = CalcState;
    std::string shown, raised;
    try {
        shown = CalculateHeadLoss(c.flow, c.diameter, c.length);
    } catch (const Exception& error) {
        raised = error.ClassName();
    }
    const auto where = [&](const std::string& what) {
        return what + " for '" + c.flow + "', '" + c.diameter + "', '" + c.length + "'";
    };
    if (raised != (c.errorClass ? c.errorClass : "")) return where("outcome " + raised);
    if (!c.errorClass && shown != c.shown) return where("result " + shown);
    if (!FloatModeIsClean()) return where("floating-point mode left dirty");
    for (int i = 0; i < kFields; ++i) {
        const double field = CalcState.*kStoreOrder[i];
        if (!std::isfinite(field)) return where("a field that is not finite");
        if (!Same(field, i < c.stored ? values[i] : before.*kStoreOrder[i]))
            return where(i < c.stored ? "a changed quantity" : "a field the failed step kept");
    }
    if (c.stored > 3 && CalcState.PiValue != 3.1415926) return where("PiValue");
    return {};
}

}  // namespace

// Many runs in a row, results and failures mixed, as a long session at the
// window would make them: nothing accumulates and nothing drifts.
class TestLongRuns : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InitFloatMode();
        SetDecimalMark('.');
    }
    void millionCalculations();
};

void TestLongRuns::millionCalculations() {
    constexpr long kRuns = 1'000'000;
    constexpr long kWarmUp = 20'000;

    // Each case's own quantities, taken from its first run.
    std::vector<std::array<double, kFields>> values(kCaseCount);
    for (int i = 0; i < kCaseCount; ++i) {
        const TCalcState before = CalcState;
        std::array<double, kFields> first{};
        try {
            CalculateHeadLoss(kCases[i].flow, kCases[i].diameter, kCases[i].length);
        } catch (const Exception&) {
        }
        for (int f = 0; f < kFields; ++f) first[f] = CalcState.*kStoreOrder[f];
        // The record before this first run must be kept from the failing step on.
        for (int f = kCases[i].stored; f < kFields; ++f)
            QVERIFY(Same(first[f], before.*kStoreOrder[f]));
        values[i] = first;
    }

    std::mt19937 random(20240605);
    std::uniform_int_distribution<int> pick(0, kCaseCount - 1);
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
        results += kCases[i].errorClass == nullptr;
        const std::string difference = RunAndCheck(kCases[i], values[i].data());
        if (!difference.empty())
            QFAIL(qPrintable(QStringLiteral("run %1: %2").arg(run).arg(difference.c_str())));
    }
    // Both kinds of run were made plenty of times.
    QVERIFY(results > kRuns / 4 && results < kRuns * 3 / 4);

    // A leak of even one byte per run would show as a megabyte here.
    const long heapGrowth = static_cast<long>(LiveHeapBytes()) - static_cast<long>(heapAfterWarmUp);
    qInfo("heap in use after the warm-up: %zu bytes; growth over %ld runs: %ld bytes",
          heapAfterWarmUp, kRuns - kWarmUp, heapGrowth);
    QVERIFY2(heapGrowth <= 64 * 1024,
             qPrintable(QStringLiteral("heap grew by %1 bytes").arg(heapGrowth)));
    // AddressSanitizer's quarantine grows the resident set by design; its
    // heap count above is the measure there.
#ifndef HEADLOSS_ASAN
    const long residentGrowth =
        static_cast<long>(ResidentBytes()) - static_cast<long>(residentAfterWarmUp);
    qInfo("resident set growth: %ld bytes", residentGrowth);
    QVERIFY2(residentGrowth <= 1024 * 1024,
             qPrintable(QStringLiteral("resident memory grew by %1 bytes").arg(residentGrowth)));
#endif
}

QTEST_GUILESS_MAIN(TestLongRuns)
#include "tst_long_runs.moc"
