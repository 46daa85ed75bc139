#pragma once

#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

// Whole floating-point values as hex of their bits, so that a comparison
// fails on any difference, the last bit and the sign of zero included, and
// the failure shows both values exactly.

inline QString Hex(double value) {
    return QString::asprintf("%016llx (%.17g)",
                             static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)),
                             value);
}

inline QString Hex(long double value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
    return QString::asprintf("%04x:%016llx (%.21Lg)", signAndExponent,
                             static_cast<unsigned long long>(significand), value);
}
