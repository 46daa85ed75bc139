#pragma once

// The two tables of the calculation, each a chain of straight lines computed
// in extended precision and rounded to a double. Each comes in the build's
// arithmetic and, for comparing them, in either arithmetic.

// Specific resistance A (s²/m⁶, for a flow in m³/s) of a cast-iron water pipe
// by its inner diameter in mm.
double LookupSpecificResistance(double diameter);
template <class Ext>
double LookupSpecificResistance(double diameter);

// Correction factor k for the head loss at a low mean velocity (m/s). Too
// large a factor for a double gives an infinity (an overflow).
double LookupCorrection(double velocity);
template <class Ext>
double LookupCorrection(double velocity);
