#pragma once

// The calculation's floating-point mode: 80-bit extended precision (64-bit
// significand), rounding to nearest with ties to even.
//
// Invalid operation, division by zero and overflow are errors of the
// calculation. They are not trapped: every fault stays masked, a step that
// faults sees it in its result before it stores anything, and the flags then
// tell which fault it was. That keeps the faults out of library code and
// signal handlers while still stopping the calculation at the exact step.

// Resets the floating-point environment to the calculation's mode with no
// fault pending. Runs at start-up and again whenever a fault becomes an error.
void InitFloatMode();

// Clears the fault flags, so that the next fault raised is the only one.
void ClearFloatFaults() noexcept;

// Turns a fault raised since ClearFloatFaults() into its error: EInvalidOp,
// EZeroDivide or EOverflow, after resetting the mode. Returns when no fault
// is pending.
void RaiseFloatFault();

// True when the environment is the calculation's mode with no fault pending
// (inexact and underflow are no faults).
bool FloatModeIsClean() noexcept;
