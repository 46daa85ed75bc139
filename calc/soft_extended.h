#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#define MPFR_USE_INTMAX_T  // the conversions from 64-bit integers
#include <mpfr.h>

#include "extended_bits.h"

// Extended values computed in software by MPFR: 64-bit precision, rounding
// to nearest with ties to even, the extended format's exponent range with
// gradual underflow. Every operation rounds once to that format, exactly as
// the x87 does. A value keeps its significand in itself (MPFR's custom
// interface), so it is copied like a number and never allocates.
//
// Faults are kept as MPFR's flags: a NaN or a division by zero raises its
// flag, an overflow gives an infinity. ThrowFault() turns them into errors.
class SoftExtended {
  public:
    SoftExtended() noexcept;                                        // +0
    SoftExtended(double value) noexcept;                            // exact
    static SoftExtended FromInteger(std::uint64_t value) noexcept;  // exact

    // The value nearest to a decimal spelled "[-]digits.digits e[-]digits",
    // rounded correctly; nothing beyond the extended range.
    static std::optional<SoftExtended> FromDecimal(const char* spelling);
    static SoftExtended FromBits(ExtendedBits bits) noexcept;
    ExtendedBits Bits() const noexcept;

    int Classify() const noexcept;  // FP_ZERO, FP_SUBNORMAL, FP_NORMAL, ...
    bool IsNegative() const noexcept { return kind_ < 0; }
    SoftExtended Magnitude() const noexcept;
    SoftExtended operator-() const noexcept;
    DecimalDigits Digits() const;  // of a positive finite value

    // Rounded to nearest; ±infinity beyond the double range.
    double ToDouble() const noexcept;

    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend bool operator==(const SoftExtended& a, const SoftExtended& b) noexcept {
        return (a <=> b) == 0;
    }

    // MPFR's exponent range and flags as a caller had them: they are the
    // thread's own, shared with any other user of MPFR.
    struct Environment {
        mpfr_exp_t emin;
        mpfr_exp_t emax;
        mpfr_flags_t flags;
    };
    static Environment SaveEnvironment() noexcept;
    static void RestoreEnvironment(const Environment& environment) noexcept;

    // The MPFR part of the floating-point mode (the exponent range), and its
    // faults.
    static void LoadMode() noexcept;
    static bool ModeIsLoaded() noexcept;
    static bool FaultPending() noexcept;
    static void ClearFaults() noexcept;
    // Throws the error of the fault raised since ClearFaults() after
    // resetting the mode: EInvalidOp, EZeroDivide or else EOverflow.
    [[noreturn]] static void ThrowFault();

  private:
    static constexpr int kLimbs = (64 + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

    class View;
    // ±magnitude × 2^scale, exactly.
    static SoftExtended Exact(bool negative, std::uint64_t magnitude, long scale) noexcept;
    template <typename Operation>
    static SoftExtended Rounded(Operation operation) noexcept;
    // The MPFR operation is a template argument, so that it is called
    // directly, as a C function that cannot throw.
    template <auto operation>
    static SoftExtended Rounded(const SoftExtended& a, const SoftExtended& b) noexcept;

    mp_limb_t significand_[kLimbs] = {};
    mpfr_exp_t exponent_ = 0;
    int kind_ = MPFR_ZERO_KIND;  // negative for negative values
};
