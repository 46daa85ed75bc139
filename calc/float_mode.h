#pragma once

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
// range and flags. Runs at start-up and again whenever a fault becomes an
// error.
void InitFloatMode();

// True when the environment is the calculation's mode with no fault of the
// build's arithmetic pending (inexact and underflow are no faults).
bool FloatModeIsClean() noexcept;
