#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "double_chars.h"

// An extended value as the x87 stores it in memory: the 64-bit significand,
// then the sign bit and the 15-bit biased exponent. Both arithmetics read and
// write it, so that their values can be compared bit for bit.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signAndExponent;

    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;

    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint16_t kExponentField = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    unsigned BiasedExponent() const { return signAndExponent & kExponentField; }
    bool IntegerBit() const { return (significand & kIntegerBit) != 0; }
};

// FP_ZERO, FP_SUBNORMAL, FP_NORMAL, FP_INFINITE or FP_NAN, read from the
// encoding. Arbitrary bytes can form encodings the x87 treats specially:
// pseudo-denormals (exponent field zero, integer bit set) are subnormal by
// their encoding; unnormals, pseudo-infinities and pseudo-NaNs (integer bit
// clear) are invalid operands, so not numbers.
inline int EncodingClass(ExtendedBits bits) {
    if (bits.BiasedExponent() == 0) return bits.significand == 0 ? FP_ZERO : FP_SUBNORMAL;
    if (!bits.IntegerBit()) return FP_NAN;
    if (bits.BiasedExponent() == ExtendedBits::kExponentField)
        return (bits.significand << 1) == 0 ? FP_INFINITE : FP_NAN;
    return FP_NORMAL;
}

// The 18 significant decimal digits of a positive finite value, rounded
// exactly with ties to even: the value is d.ddddddddddddddddd × 10^exponent.
struct DecimalDigits {
    char digits[18];
    int exponent;
};

// The digits of a positive finite double or long double from std::to_chars
// (for a double, its equal on any library), which rounds exactly: its scientific text with 17
// digits after the point, "d.ddddddddddddddddde±x", read back.
template <typename Float>
DecimalDigits ExactDigits(Float value) {
    char text[40];
    char* end;
    if constexpr (std::is_same_v<Float, double>) {
        end = WriteScientific(text, value, 17);
    } else {
        end = std::to_chars(text, std::end(text), value, std::chars_format::scientific, 17).ptr;
    }
    DecimalDigits digits{};
    digits.digits[0] = text[0];
    std::copy(text + 2, text + 19, digits.digits + 1);
    const char* exponent = text + 20;
    std::from_chars(exponent + (*exponent == '+'), end, digits.exponent);
    return digits;
}
