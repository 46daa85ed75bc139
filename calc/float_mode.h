#pragma once

#if HEADLOSS_HAS_X87_EXTENDED
#include "x87_extended.h"
#else
#include <cfenv>
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
#include "soft_extended.h"
#endif

// The calculation's floating-point mode: 80-bit extended precision (64-bit
// significand), rounding to nearest with ties to even.
//
// Invalid operation, division by zero and overflow are errors of the
// calculation. They are not trapped: every fault stays masked, a step that
// faults sees it in its result before it stores anything, and the fault flags
// then tell which fault it was. That keeps the faults out of library code and
// signal handlers while still stopping the calculation at the exact step.

// Resets the floating-point environment to the calculation's mode with no
// fault pending: the processor's, and the software arithmetic's exponent
// range and flags. Runs whenever a FloatMode begins and again whenever a
// fault becomes an error.
void InitFloatMode();

// True when the environment is the calculation's mode with no fault of the
// build's arithmetic pending (inexact and underflow are no faults).
bool FloatModeIsClean() noexcept;

// The calculation's mode for as long as the object lives, on this thread.
// The calculation shares the processor with its caller, whose mode may be
// another (a rounding direction of its own, flush-to-zero, the x87 at
// double precision): it is saved, the calculation's mode loaded, and the
// caller's restored at the end, its fault flags included, whether the
// calculations succeeded or failed. So no caller's mode changes a result,
// and no calculation changes how its caller computes.
class FloatMode {
  public:
    FloatMode() noexcept;
    ~FloatMode();
    FloatMode(const FloatMode&) = delete;
    FloatMode& operator=(const FloatMode&) = delete;

  private:
#if HEADLOSS_HAS_X87_EXTENDED
    X87Extended::Environment processor_;
#else
    std::fenv_t processor_;
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
    SoftExtended::Environment software_;
#endif
};
