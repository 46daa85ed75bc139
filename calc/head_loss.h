#pragma once

#include <string>
#include <string_view>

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

// The program's one record, zero at start. Only CalculateHeadLoss writes it.
extern const TCalcState& CalcState;

// One calculation of the head loss h = k · A · L · Q² from the texts of the
// flow (m³/h), the inner diameter (mm) and the length (m). Returns the text
// of the head loss in m.
//
// Each text is converted and its quantity stored before the next text is
// read, and each later quantity is stored as soon as it is computed. The
// first failing step throws (EConvertError, EInvalidOp, EZeroDivide or
// EOverflow); the record then keeps this run's quantities up to that step and
// the previous values from it on.
std::string CalculateHeadLoss(std::string_view flow, std::string_view diameter,
                              std::string_view length);

// The same calculation in a given arithmetic (X87Extended or SoftExtended),
// stored in a record of the caller's: for comparing the two arithmetics.
template <class Ext>
std::string CalculateHeadLoss(TCalcState& record, std::string_view flow, std::string_view diameter,
                              std::string_view length);
