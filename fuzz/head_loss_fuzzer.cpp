// CalculateHeadLoss over a sequence of runs. Every run ends in a result text
// or in one of EConvertError, EInvalidOp, EZeroDivide and EOverflow, and the
// record follows its rule: a successful run stores all ten quantities; a
// failed one stores this run's quantities before the failing step and keeps
// the earlier values from that step on; no field ever holds an infinity or a
// NaN; the floating-point mode is clean after every run. The software
// arithmetic, carried through the same runs on a record of its own, ends each
// run in the same text or error and the same ten quantities, bit for bit.
//
// The expected outcome comes from a model that works through the documented
// steps and judges each fault by its value (an infinite double, 0 ÷ 0, x ÷ 0)
// rather than by the processor's flags as the code under test does.
//
// Input: texts separated by '\n', taken three at a time (flow, diameter,
// length), at most kRunsPerInput runs; an incomplete last group is ignored.
// Short sequences are enough to carry a record from one run into the next,
// and keep each execution quick.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "float_mode.h"
#include "head_loss.h"
#include "number_text.h"
#include "store_order.h"
#include "tables.h"

namespace {

constexpr int kSteps = kStoreSteps;
constexpr std::size_t kRunsPerInput = 4;

struct Outcome {
    int stored = 0;  // how many fields, in store order, this run wrote
    double values[kSteps] = {};
    std::string errorClass;  // empty for a result
    std::string message;
    std::string text;
};

std::string_view flowText, diameterText, lengthText;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s: flow '%.*s', diameter '%.*s', length '%.*s'\n", what,
                 static_cast<int>(flowText.size()), flowText.data(),
                 static_cast<int>(diameterText.size()), diameterText.data(),
                 static_cast<int>(lengthText.size()), lengthText.data());
    std::abort();
}

class Model {
  public:
    Outcome Run(std::string_view flow, std::string_view diameter, std::string_view length) {
        long double typed;
        if (!Parse(flow, typed) || !Store(typed / 3600.0L)) return outcome_;
        const double flowRate = outcome_.values[0];
        if (!Parse(diameter, typed) || !Store(typed)) return outcome_;
        const double d = outcome_.values[1];
        if (!Parse(length, typed) || !Store(typed)) return outcome_;
        const double pipeLength = outcome_.values[2];
        Store(3.1415926);
        const double pi = outcome_.values[3];
        if (!Store(((d / 2000.0L) * pi) * (d / 2000.0L))) return outcome_;
        const double crossSection = outcome_.values[4];
        if (crossSection == 0) {
            Raise(flowRate == 0 ? "EInvalidOp" : "EZeroDivide",
                  flowRate == 0 ? "Invalid floating point operation"
                                : "Floating point division by zero");
            return outcome_;
        }
        if (!Store(flowRate / static_cast<long double>(crossSection))) return outcome_;
        const double velocity = outcome_.values[5];
        if (!Store(LookupSpecificResistance(d))) return outcome_;
        const double resistance = outcome_.values[6];
        if (!Store(LookupCorrection(velocity))) return outcome_;
        const double correction = outcome_.values[7];
        if (!Store(static_cast<long double>(correction) * resistance)) return outcome_;
        const long double q = flowRate;
        if (!Store(((static_cast<long double>(outcome_.values[8]) * pipeLength) * q) * q))
            return outcome_;
        outcome_.text = FormatGeneral(outcome_.values[9], '.');
        return outcome_;
    }

  private:
    bool Parse(std::string_view text, long double& value) {
        try {
            value = ParseDecimal<X87Extended>(text, '.').Value();
            return true;
        } catch (const EConvertError& error) {
            Raise("EConvertError", error.Message());
            return false;
        }
    }
    // A value too large for a double is an overflow and is not stored.
    bool Store(long double value) {
        const double rounded = static_cast<double>(value);
        if (std::isinf(rounded)) {
            Raise("EOverflow", "Floating point overflow");
            return false;
        }
        outcome_.values[outcome_.stored++] = rounded;
        return true;
    }
    void Raise(const char* errorClass, std::string message) {
        outcome_.errorClass = errorClass;
        outcome_.message = std::move(message);
    }

    Outcome outcome_;
};

bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <class Ext>
Outcome Calculate(BasicCalculator<Ext>& calculator) {
    Outcome outcome;
    try {
        outcome.text = calculator.CalculateHeadLoss(flowText, diameterText, lengthText);
    } catch (const EConvertError& error) {
        outcome.errorClass = error.ClassName();
        outcome.message = error.Message();
    } catch (const EMathError& error) {
        outcome.errorClass = error.ClassName();
        outcome.message = error.Message();
    }
    if (Ext::FaultPending()) Fail("fault left pending");
    return outcome;
}

BasicCalculator<X87Extended> x87;
BasicCalculator<SoftExtended> soft;

void CheckRun() {
    const TCalcState before = x87.CalcState();
    const Outcome actual = Calculate(x87);
    if (!FloatModeIsClean()) Fail("floating-point mode left dirty");
    const TCalcState after = x87.CalcState();

    const Outcome softly = Calculate(soft);
    if (softly.errorClass != actual.errorClass || softly.text != actual.text)
        Fail("the software arithmetic ends otherwise");
    for (const TCalcStateField& field : kCalcStateFields)
        if (!Same(soft.CalcState().*field.member, after.*field.member))
            Fail("the software arithmetic stores another value");

    const Outcome expected = Model().Run(flowText, diameterText, lengthText);
    X87Extended::ClearFaults();  // the model's own overflows

    if (actual.errorClass != expected.errorClass) Fail("wrong outcome");
    if (actual.message != expected.message) Fail("wrong message");
    if (actual.text != expected.text) Fail("wrong result text");
    if (actual.text.size() > 22) Fail("result text too long");
    for (int step = 0; step < kSteps; ++step) {
        const double field = after.*kStoreOrder[step];
        const double wanted =
            step < expected.stored ? expected.values[step] : before.*kStoreOrder[step];
        if (!Same(field, wanted))
            Fail(step < expected.stored ? "wrong stored value" : "field changed by a failed step");
        if (!std::isfinite(field)) Fail("field holds an infinity or a NaN");
    }
    if (expected.stored > 3 && after.PiValue != 3.1415926) Fail("PiValue");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitFloatMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> texts;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        texts.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i + 3 <= texts.size() && i < 3 * kRunsPerInput; i += 3) {
        flowText = texts[i];
        diameterText = texts[i + 1];
        lengthText = texts[i + 2];
        CheckRun();
    }
    return 0;
}
