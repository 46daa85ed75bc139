#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>

// An extended value as the x87 stores it in memory: the 64-bit significand,
// then the sign bit and the 15-bit biased exponent. Both arithmetics read and
// write it, so that their values can be compared bit for bit.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signAndExponent;

    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// The 18 significant decimal digits of a positive finite value, rounded
// exactly with ties to even: the value is d.ddddddddddddddddd × 10^exponent.
struct DecimalDigits {
    char digits[18];
    int exponent;
};

// Reads the digits from std::to_chars's scientific text with 17 digits after
// the point, "d.ddddddddddddddddde±x".
inline DecimalDigits DigitsOfScientific(const char* text, const char* end) {
    DecimalDigits digits{};
    digits.digits[0] = text[0];
    std::copy(text + 2, text + 19, digits.digits + 1);
    const char* exponent = text + 20;
    std::from_chars(exponent + (*exponent == '+'), end, digits.exponent);
    return digits;
}
