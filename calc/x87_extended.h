#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>

#include "extended_bits.h"

// Extended values computed by the x87 itself, in the mode InitFloatMode()
// loads: 64-bit significand, rounding to nearest, every fault masked. A fault
// shows in the result (an infinity or a NaN where the operands were finite)
// and raises its flag, which ThrowFault() turns into its error.
class X87Extended {
  public:
    X87Extended() = default;
    X87Extended(double value) noexcept : value_(value) {}
    explicit X87Extended(long double value) noexcept : value_(value) {}
    static X87Extended FromInteger(std::uint64_t value) noexcept {  // exact: 64 bits
        return X87Extended(static_cast<long double>(value));
    }

    // The value nearest to a decimal spelled "[-]digits.digits e[-]digits",
    // rounded correctly; nothing beyond the extended range.
    static std::optional<X87Extended> FromDecimal(const char* spelling);
    static X87Extended FromBits(ExtendedBits bits) noexcept;
    ExtendedBits Bits() const noexcept;

    // FP_ZERO, FP_SUBNORMAL, FP_NORMAL, FP_INFINITE or FP_NAN, read from the
    // encoding (EncodingClass), so that any bit pattern is classified without
    // touching the processor's flags.
    int Classify() const noexcept;
    bool IsNegative() const noexcept { return std::signbit(value_); }
    X87Extended Magnitude() const noexcept { return X87Extended(std::fabs(value_)); }
    X87Extended operator-() const noexcept { return X87Extended(-value_); }
    DecimalDigits Digits() const;  // of a positive finite value

    // Rounded to nearest; ±infinity, with the overflow flag, beyond the
    // double range.
    double ToDouble() const noexcept { return static_cast<double>(value_); }
    long double Value() const noexcept { return value_; }

    friend X87Extended operator-(X87Extended a, X87Extended b) noexcept {
        return X87Extended(a.value_ - b.value_);
    }
    friend X87Extended operator*(X87Extended a, X87Extended b) noexcept {
        return X87Extended(a.value_ * b.value_);
    }
    friend X87Extended operator/(X87Extended a, X87Extended b) noexcept {
        return X87Extended(a.value_ / b.value_);
    }
    friend std::partial_ordering operator<=>(X87Extended a, X87Extended b) noexcept {
        return a.value_ <=> b.value_;
    }
    friend bool operator==(X87Extended a, X87Extended b) noexcept { return a.value_ == b.value_; }

    // The processor's floating-point mode and flags, the x87's and SSE's, as
    // a caller had them.
    struct Environment {
        unsigned short control;
        unsigned short status;
        unsigned sse;
    };
    static Environment SaveEnvironment() noexcept;
    static void RestoreEnvironment(const Environment& environment) noexcept;

    // The x87 and SSE part of the floating-point mode, with no flag raised,
    // and its faults.
    static void LoadMode() noexcept;
    static bool ModeIsLoaded() noexcept;
    static bool FaultPending() noexcept;
    static void ClearFaults() noexcept;
    // Throws the error of the fault raised since ClearFaults() after
    // resetting the mode: EInvalidOp, EZeroDivide or else EOverflow.
    [[noreturn]] static void ThrowFault();

  private:
    long double value_ = 0;
};
