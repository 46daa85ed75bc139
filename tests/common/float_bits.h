#pragma once

#include <QString>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "extended_bits.h"

// Whole floating-point values as hex of their bits, so that a comparison
// fails on any difference, the last bit and the sign of zero included, and
// the failure shows both values exactly.

inline QString Hex(double value) {
    return QString::asprintf("%016llx (%.17g)",
                             static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)),
                             value);
}

// The tests write extended values as long double literals, which are the
// 80-bit format on the x86 machines the tests run on.
static_assert(LDBL_MANT_DIG == 64, "the tests' extended values are x87 long doubles");

inline ExtendedBits BitsOf(long double value) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof bits.signAndExponent);
    return bits;
}

inline long double LongDoubleOf(ExtendedBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.signAndExponent,
                sizeof bits.signAndExponent);
    return value;
}

inline QString Hex(ExtendedBits bits) {
    return QString::asprintf("%04x:%016llx (%.21Lg)", bits.signAndExponent,
                             static_cast<unsigned long long>(bits.significand), LongDoubleOf(bits));
}

inline QString Hex(long double value) {
    return Hex(BitsOf(value));
}

// An extended value of either arithmetic.
template <class Ext>
requires requires(const Ext& value) {
    value.Bits();
}
QString Hex(const Ext& value) {
    return Hex(value.Bits());
}
