#pragma once

#include <QString>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "extended_bits.h"

// Whole floating-point values as hex of their bits, so that a comparison
// fails on any difference, the last bit and the sign of zero included, and
// the failure shows both values exactly.

inline QString Hex(double value) {
    return QString::asprintf("%016llx (%.17g)",
                             static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)),
                             value);
}

// The tests write extended values as long double literals. Where long double
// is the 80-bit format (the x87) they are its bytes; where it is wider
// (binary128 on 64-bit ARM), every 80-bit value is one of its values, so a
// value is rounded to the 80-bit format once and read back exactly.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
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
#else
static_assert(LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384 && LDBL_MIN_EXP - LDBL_MANT_DIG <= -16445,
              "long double holds every value of the 80-bit format");

// Ties to even, as the x87 rounds a literal; subnormal below 2^-16382.
inline ExtendedBits BitsOf(long double value) {
    constexpr int kBias = 16383;
    constexpr int kSubnormalScale = kBias - 1 + 63;  // the last significand bit is 2^-16445
    ExtendedBits bits{0, std::signbit(value) ? ExtendedBits::kSignBit : std::uint16_t{0}};
    if (value == 0) return bits;
    int biased = ExtendedBits::kExponentField;
    if (std::isnan(value)) {
        bits.significand = ExtendedBits::kIntegerBit | ExtendedBits::kIntegerBit >> 1;
    } else if (!std::isinf(value)) {
        int exponent = 0;  // |value| = fraction × 2^exponent, fraction in [0.5, 1)
        std::frexp(value, &exponent);
        const long double scaled = std::nearbyint(
            std::ldexp(std::fabs(value), std::min(64 - exponent, kSubnormalScale)));
        biased = exponent - 1 + kBias;
        if (scaled == 0x1p64L) {  // rounded up into the next power of two
            bits.significand = ExtendedBits::kIntegerBit;
            ++biased;
        } else {
            bits.significand = static_cast<std::uint64_t>(scaled);
        }
        if (biased < 1) biased = bits.IntegerBit() ? 1 : 0;
    }
    if (biased >= ExtendedBits::kExponentField && !std::isnan(value)) {
        biased = ExtendedBits::kExponentField;
        bits.significand = ExtendedBits::kIntegerBit;
    }
    bits.signAndExponent |= static_cast<std::uint16_t>(biased);
    return bits;
}

inline long double LongDoubleOf(ExtendedBits bits) {
    const long double sign = bits.signAndExponent & ExtendedBits::kSignBit ? -1.0L : 1.0L;
    switch (EncodingClass(bits)) {
        case FP_NAN: return std::copysign(std::numeric_limits<long double>::quiet_NaN(), sign);
        case FP_INFINITE: return sign * std::numeric_limits<long double>::infinity();
        case FP_ZERO: return sign * 0.0L;
    }
    const int exponent = std::max<int>(bits.BiasedExponent(), 1) - 16383 - 63;
    return sign * std::ldexp(static_cast<long double>(bits.significand), exponent);
}
#endif

// The 80-bit format's own limits and steps, which are long double's only on
// the x87.
inline long double ExtendedMax() {
    return LongDoubleOf({~std::uint64_t{0}, ExtendedBits::kExponentField - 1});
}
inline long double ExtendedDenormMin() {
    return LongDoubleOf({1, 0});
}
// The next 80-bit value above a positive normal one.
inline long double NextExtendedUp(long double value) {
    ExtendedBits bits = BitsOf(value);
    ++bits.significand;
    return LongDoubleOf(bits);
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
