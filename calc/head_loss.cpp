#include "head_loss.h"

#include "float_mode.h"
#include "number_text.h"
#include "tables.h"

namespace {

TCalcState state{};

// Makes the compiler materialise a value at this point of the program. The
// compiler knows nothing of the fault flags: without this, it could compute a
// step on a local value before the flags are cleared, or after they are read.
template <typename T>
T Pinned(T value) {
    asm volatile("" : "+m"(value) : : "memory");
    return value;
}

// One step of the calculation: computes its value in extended precision,
// rounds it once to a double, and stores it only if no fault was raised on
// the way (the fault is thrown instead, and the field keeps its old value).
template <typename Compute>
void Store(double& field, Compute compute) {
    ClearFloatFaults();
    const double value = Pinned(static_cast<double>(compute()));
    RaiseFloatFault();
    field = value;
}

}  // namespace

const TCalcState& CalcState = state;

std::string CalculateHeadLoss(std::string_view flow, std::string_view diameter,
                              std::string_view length) {
    // The divisions by 3600 and 2000 work on extended values, and each step
    // reads the doubles stored by the steps before it: these are the rules
    // the results have always been computed by, bit for bit.
    const long double flowPerHour = ParseDecimal(flow);
    Store(state.FlowRate, [&] { return Pinned(flowPerHour) / 3600.0L; });
    const long double diameterMm = ParseDecimal(diameter);
    Store(state.Diameter, [&] { return Pinned(diameterMm); });
    const long double lengthM = ParseDecimal(length);
    Store(state.PipeLength, [&] { return Pinned(lengthM); });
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
