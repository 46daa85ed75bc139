#include "head_loss.h"

#include <cmath>

#include "extended.h"
#include "float_mode.h"
#include "number_text.h"
#include "tables.h"

namespace {

inline double RoundedToDouble(double value) {
    return value;
}

template <class Ext>
double RoundedToDouble(const Ext& value) {
    return value.ToDouble();
}

// One step of the calculation: computes its value in extended precision,
// rounds it once to a double, and stores it unless the step faulted; the
// fault is thrown instead, and the field keeps its old value.
//
// Every operand of a step is finite, so only a fault can make its result
// infinite or not a number: the result itself says whether the step faulted,
// and the fault flags say which fault it was. Reading the flags only then
// keeps them off the path of every successful step.
template <class Ext, typename Compute>
void Store(double& field, Compute compute) {
    const double value = RoundedToDouble(compute());
    if (!std::isfinite(value)) Ext::ThrowFault();
    field = value;
}

}  // namespace

template <class Ext>
std::string BasicCalculator<Ext>::CalculateHeadLoss(std::string_view flow,
                                                    std::string_view diameter,
                                                    std::string_view length) {
    const FloatMode mode;
    std::string text;
    CalculateHeadLoss(mode, flow, diameter, length, text);
    return text;
}

template <class Ext>
void BasicCalculator<Ext>::CalculateHeadLoss(const FloatMode& /*mode*/, std::string_view flow,
                                             std::string_view diameter, std::string_view length,
                                             std::string& text) {
    TCalcState& record = state_;
    // The divisions by 3600 and 2000 work on extended values, and each step
    // reads the doubles stored by the steps before it: these are the rules
    // the results have always been computed by, bit for bit.
    Ext::ClearFaults();
    const Ext flowPerHour = ParseDecimal<Ext>(flow, mark_);
    Store<Ext>(record.FlowRate, [&] { return flowPerHour / Ext(3600.0); });
    const Ext diameterMm = ParseDecimal<Ext>(diameter, mark_);
    Store<Ext>(record.Diameter, [&] { return diameterMm; });
    const Ext lengthM = ParseDecimal<Ext>(length, mark_);
    Store<Ext>(record.PipeLength, [&] { return lengthM; });
    Store<Ext>(record.PiValue, [] { return 3.1415926; });
    Store<Ext>(record.CrossSection, [&] {
        const Ext d = record.Diameter;
        return ((d / Ext(2000.0)) * Ext(record.PiValue)) * (d / Ext(2000.0));
    });
    Store<Ext>(record.Velocity, [&] { return Ext(record.FlowRate) / Ext(record.CrossSection); });
    Store<Ext>(record.SpecificResistance,
               [&] { return LookupSpecificResistance<Ext>(record.Diameter); });
    Store<Ext>(record.Correction, [&] { return LookupCorrection<Ext>(record.Velocity); });
    Store<Ext>(record.ResistanceFactor,
               [&] { return Ext(record.Correction) * Ext(record.SpecificResistance); });
    Store<Ext>(record.HeadLoss, [&] {
        const Ext q = record.FlowRate;
        return ((Ext(record.ResistanceFactor) * Ext(record.PipeLength)) * q) * q;
    });
    FormatGeneral<Ext>(record.HeadLoss, mark_, text);
}

#if HEADLOSS_HAS_X87_EXTENDED
template class BasicCalculator<X87Extended>;
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
template class BasicCalculator<SoftExtended>;
#endif
