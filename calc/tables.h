#pragma once

#include "extended.h"

// The two tables of the calculation, each a chain of straight lines computed
// in extended precision and rounded to a double, in the build's arithmetic
// or, for comparing them, in either.

// Specific resistance A (s²/m⁶, for a flow in m³/s) of a cast-iron water pipe
// by its inner diameter in mm.
template <class Ext = Extended>
double LookupSpecificResistance(double diameter);

// Correction factor k for the head loss at a low mean velocity (m/s). Too
// large a factor for a double gives an infinity (an overflow).
template <class Ext = Extended>
double LookupCorrection(double velocity);
