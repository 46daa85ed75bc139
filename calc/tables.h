#pragma once

// Specific resistance A (s²/m⁶, for a flow in m³/s) of a cast-iron water pipe
// by its inner diameter in mm.
double LookupSpecificResistance(double diameter);

// Correction factor k for the head loss at a low mean velocity (m/s).
// Too large a factor for a double raises the floating-point overflow flag.
double LookupCorrection(double velocity);
