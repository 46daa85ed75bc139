#pragma once

// Values of the 80-bit extended format (64-bit significand with an explicit
// integer bit, 15-bit exponent, subnormals below 2^-16382) and the few
// operations the calculation does with them: exact widening of doubles,
// subtraction, multiplication and division rounded to nearest with ties to
// even, exact comparison, rounding to a double, and the conversions from and
// to decimal text.
//
// Two arithmetics give the same bits:
//   X87Extended  - the processor's own 80-bit format, where long double is it
//                  (x86 with GCC or Clang); the fast one.
//   SoftExtended - MPFR at 64-bit precision in the format's exponent range,
//                  for every other platform.
// The build picks one as Extended; where both exist (x86 with MPFR), both are
// built, so that they can be compared in one program.

#include "extended_bits.h"

#if HEADLOSS_HAS_X87_EXTENDED
#include "x87_extended.h"
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
#include "soft_extended.h"
#endif

#if HEADLOSS_SOFT_EXTENDED
using Extended = SoftExtended;
#else
using Extended = X87Extended;
#endif
