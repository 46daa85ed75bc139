#pragma once

#include <string>
#include <string_view>

#include "extended.h"

// Every quantity of the last calculation, in the order the record has always
// had. Each is a double, rounded once from its extended-precision value.
struct TCalcState {
    double FlowRate;            // m³/s: the flow typed in m³/h, divided by 3600
    double Diameter;            // mm: the inner diameter as typed
    double PipeLength;          // m
    double ResistanceFactor;    // s²/m⁶: Correction × SpecificResistance
    double SpecificResistance;  // s²/m⁶
    double Correction;          // no unit
    double Velocity;            // m/s
    double CrossSection;        // m²
    double PiValue;             // the 3.1415926 used for π
    double HeadLoss;            // m
};

// The record's fields by name, in the record's order, for reports and tests.
struct TCalcStateField {
    const char* name;
    double TCalcState::*member;
};
inline constexpr TCalcStateField kCalcStateFields[] = {
    {"FlowRate", &TCalcState::FlowRate},
    {"Diameter", &TCalcState::Diameter},
    {"PipeLength", &TCalcState::PipeLength},
    {"ResistanceFactor", &TCalcState::ResistanceFactor},
    {"SpecificResistance", &TCalcState::SpecificResistance},
    {"Correction", &TCalcState::Correction},
    {"Velocity", &TCalcState::Velocity},
    {"CrossSection", &TCalcState::CrossSection},
    {"PiValue", &TCalcState::PiValue},
    {"HeadLoss", &TCalcState::HeadLoss},
};

class FloatMode;

// A calculator: the record of its calculations and the decimal separator its
// texts are read and written with. Each user of the calculation owns its
// own (the window one for the program's life, the batch tool one for a run,
// a library's caller as many as it makes), so that calculators side by side,
// on one thread or several, never share a record.
//
// Ext is the arithmetic (X87Extended or SoftExtended); Calculator computes
// in the build's own.
template <class Ext>
class BasicCalculator {
  public:
    explicit BasicCalculator(char decimalMark = '.') noexcept : mark_(decimalMark) {}

    // Every quantity of the calculations so far: zero before the first, and
    // after a failure this run's values up to the failing step.
    const TCalcState& CalcState() const noexcept { return state_; }

    char DecimalMark() const noexcept { return mark_; }
    void SetDecimalMark(char mark) noexcept { mark_ = mark; }

    // One calculation of the head loss h = k · A · L · Q² from the texts of
    // the flow (m³/h), the inner diameter (mm) and the length (m). Returns
    // the text of the head loss in m.
    //
    // Each text is converted and its quantity stored before the next text is
    // read, and each later quantity is stored as soon as it is computed. The
    // first failing step throws (EConvertError, EInvalidOp, EZeroDivide or
    // EOverflow); the record then keeps this run's quantities up to that step
    // and the previous values from it on.
    //
    // It computes in the calculation's own mode and leaves the caller's as it
    // found it (FloatMode).
    std::string CalculateHeadLoss(std::string_view flow, std::string_view diameter,
                                  std::string_view length);
    // The same for many calculations: in a mode the caller holds for all of
    // them, which saves and restores the caller's mode once, the text written
    // into the caller's string, whose storage it reuses.
    void CalculateHeadLoss(const FloatMode& mode, std::string_view flow, std::string_view diameter,
                           std::string_view length, std::string& text);

  private:
    TCalcState state_{};
    char mark_;
};

using Calculator = BasicCalculator<Extended>;
