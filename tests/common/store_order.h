#pragma once

#include <iterator>
#include <string_view>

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

// The place in the store order of the field with the given name, or -1 for
// no field of the record.
inline int StoreStep(std::string_view name) {
    for (const TCalcStateField& field : kCalcStateFields) {
        if (name != field.name) continue;
        for (int step = 0; step < kStoreSteps; ++step)
            if (kStoreOrder[step] == field.member) return step;
    }
    return -1;
}
