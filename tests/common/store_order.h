#pragma once

#include <iterator>

#include "head_loss.h"

// The record's fields in the order a run stores them: a failed run has
// written those before its failing step, and none from it on.
inline constexpr double TCalcState::*kStoreOrder[] = {
    &TCalcState::FlowRate,           &TCalcState::Diameter,
    &TCalcState::PipeLength,         &TCalcState::PiValue,
    &TCalcState::CrossSection,       &TCalcState::Velocity,
    &TCalcState::SpecificResistance, &TCalcState::Correction,
    &TCalcState::ResistanceFactor,   &TCalcState::HeadLoss,
};
inline constexpr int kStoreSteps = std::size(kStoreOrder);
