#include "head_loss.h"

#include <cmath>

#include "errors.h"
#include "float_mode.h"
#include "number_text.h"
#include "tables.h"

namespace {

TCalcState state{};

// One step of the calculation: computes its value in extended precision,
// rounds it once to a double, and stores it unless the step faulted; the
// fault is thrown instead, and the field keeps its old value.
//
// Every operand of a step is finite, so only a fault can make its result
// infinite or not a number: the result itself says whether the step faulted,
// and the fault flags say which fault it was. Reading the flags only then
// keeps the x87 status reads off the path of every successful step.
template <typename Compute>
void Store(double& field, Compute compute) {
    const double value = static_cast<double>(compute());
    if (!std::isfinite(value)) {
        RaiseFloatFault();
        throw EInvalidOp();  // a fault the flags lost; never seen
    }
    field = value;
}

}  // namespace

const TCalcState& CalcState = state;

std::string CalculateHeadLoss(std::string_view flow, std::string_view diameter,
                              std::string_view length) {
    // The divisions by 3600 and 2000 work on extended values, and each step
    // reads the doubles stored by the steps before it: these are the rules
    // the results have always been computed by, bit for bit.
    ClearFloatFaults();
    const long double flowPerHour = ParseDecimal(flow);
    Store(state.FlowRate, [&] { return flowPerHour / 3600.0L; });
    const long double diameterMm = ParseDecimal(diameter);
    Store(state.Diameter, [&] { return diameterMm; });
    const long double lengthM = ParseDecimal(length);
    Store(state.PipeLength, [&] { return lengthM; });
    Store(state.PiValue, [] { return 3.1415926; });
    Store(state.CrossSection, [] {
        const long double d = state.Diameter;
        return ((d / 2000.0L) * state.PiValue) * (d / 2000.0L);
    });
    Store(state.Velocity, [] { return state.FlowRate / static_cast<long double>(state.CrossSection); });
    Store(state.SpecificResistance, [] { return LookupSpecificResistance(state.Diameter); });
    Store(state.Correction, [] { return LookupCorrection(state.Velocity); });
    Store(state.ResistanceFactor,
          [] { return static_cast<long double>(state.Correction) * state.SpecificResistance; });
    Store(state.HeadLoss, [] {
        const long double q = state.FlowRate;
        return ((static_cast<long double>(state.ResistanceFactor) * state.PipeLength) * q) * q;
    });
    return FormatGeneral(state.HeadLoss);
}
