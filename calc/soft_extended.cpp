#include "soft_extended.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "float_mode.h"

namespace {

constexpr mpfr_prec_t kPrecision = 64;

// MPFR writes a value as 0.1bbb… × 2^e. The largest extended value lies just
// below 2^16384; the smallest normal one is 2^-16382 = 0.1 × 2^-16381, the
// smallest subnormal one 2^-16445 = 0.1 × 2^-16444.
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kMinNormalExponent = -16381;
constexpr mpfr_exp_t kMinSubnormalExponent = -16444;

// The x87 encoding: value = significand × 2^(biased exponent - 16383 - 63),
// and a biased exponent of 0 counts as 1 (subnormals).
constexpr int kBias = 16383;
constexpr int kSignificandBits = 64;
constexpr std::uint16_t kSignBit = ExtendedBits::kSignBit;
constexpr std::uint16_t kExponentField = ExtendedBits::kExponentField;
constexpr std::uint64_t kIntegerBit = ExtendedBits::kIntegerBit;

}  // namespace

// An mpfr_t over a value's own storage; after an operation wrote through it,
// Keep() takes the result's kind and exponent back into the value.
class SoftExtended::View {
  public:
    explicit View(const SoftExtended& value) noexcept : value_(const_cast<SoftExtended&>(value)) {
        mpfr_custom_init_set(x_, value_.kind_, value_.exponent_, kPrecision, value_.significand_);
    }
    operator mpfr_ptr() noexcept { return x_; }

    void Keep() noexcept {
        value_.kind_ = mpfr_custom_get_kind(x_);
        value_.exponent_ = mpfr_regular_p(x_) ? mpfr_custom_get_exp(x_) : 0;
    }

  private:
    SoftExtended& value_;
    mpfr_t x_;
};

// One rounding to the extended format: MPFR rounds to 64 bits within the
// exponent range, and mpfr_subnormalize() rounds again, from the exact
// result's side, where the format has fewer bits (subnormals).
template <typename Operation>
SoftExtended SoftExtended::Rounded(Operation operation) noexcept {
    SoftExtended result;
    View out(result);
    const int inexact = operation(out);
    mpfr_subnormalize(out, inexact, MPFR_RNDN);
    out.Keep();
    return result;
}

template <auto operation>
SoftExtended SoftExtended::Rounded(const SoftExtended& a, const SoftExtended& b) noexcept {
    return Rounded([&](mpfr_ptr out) { return operation(out, View(a), View(b), MPFR_RNDN); });
}

SoftExtended::SoftExtended() noexcept = default;

SoftExtended SoftExtended::Exact(bool negative, std::uint64_t magnitude, long scale) noexcept {
    SoftExtended result;
    if (magnitude == 0) {
        result.kind_ = negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND;
        return result;
    }
    // MPFR keeps the significand with its leading bit at the top of the
    // highest limb, the lowest limb first: value = 0.1bbb… × 2^exponent.
    const int shift = std::countl_zero(magnitude);
    const std::uint64_t significand = magnitude << shift;
    for (int i = 0; i < kLimbs; ++i)
        result.significand_[i] = static_cast<mp_limb_t>(
            significand >> (kSignificandBits - GMP_NUMB_BITS * (kLimbs - i)));
    result.exponent_ = scale - shift + kSignificandBits;
    result.kind_ = negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND;
    return result;
}

// Read from the double's bits, which is many times faster than mpfr_set_d.
// (memcpy rather than std::bit_cast, which emscripten's libc++ lacks.)
SoftExtended::SoftExtended(double value) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        kind_ = fraction != 0 ? MPFR_NAN_KIND : (negative ? -MPFR_INF_KIND : MPFR_INF_KIND);
        return;
    }
    // value = significand × 2^(biased exponent - 1075), with the implicit
    // integer bit; subnormals have none, and the exponent of 1.
    const std::uint64_t significand = biased != 0 ? fraction | (std::uint64_t{1} << 52) : fraction;
    *this = Exact(negative, significand, std::max(biased, 1) - 1075);
}

SoftExtended SoftExtended::FromInteger(std::uint64_t value) noexcept {
    return Exact(false, value, 0);
}

std::optional<SoftExtended> SoftExtended::FromDecimal(const char* spelling) {
    const SoftExtended value =
        Rounded([&](mpfr_ptr out) { return mpfr_strtofr(out, spelling, nullptr, 10, MPFR_RNDN); });
    if (value.Classify() != FP_INFINITE) return value;
    ClearFaults();  // the overflow is the caller's to report, as a text out of range
    return std::nullopt;
}

SoftExtended SoftExtended::FromBits(ExtendedBits bits) noexcept {
    const bool negative = (bits.signAndExponent & kSignBit) != 0;
    SoftExtended result;
    switch (EncodingClass(bits)) {
        case FP_NAN:
            result.kind_ = MPFR_NAN_KIND;
            return result;
        case FP_INFINITE:
            result.kind_ = negative ? -MPFR_INF_KIND : MPFR_INF_KIND;
            return result;
    }
    // A zero exponent field counts as 1, for subnormals and for the
    // pseudo-denormals that raw bytes can form, as the x87 computes with them.
    const int biased = static_cast<int>(bits.BiasedExponent());
    return Exact(negative, bits.significand, std::max(biased, 1) - kBias - (kSignificandBits - 1));
}

ExtendedBits SoftExtended::Bits() const noexcept {
    const std::uint16_t sign = IsNegative() ? kSignBit : 0;
    switch (std::abs(kind_)) {
        case MPFR_NAN_KIND:  // the x87's default NaN
            return {kIntegerBit | (kIntegerBit >> 1),
                    static_cast<std::uint16_t>(kSignBit | kExponentField)};
        case MPFR_INF_KIND:
            return {kIntegerBit, static_cast<std::uint16_t>(sign | kExponentField)};
        case MPFR_ZERO_KIND:
            return {0, sign};
    }
    std::uint64_t significand = significand_[0];
    if constexpr (kLimbs == 2)
        significand = (std::uint64_t{significand_[1]} << 32) | significand_[0];
    const long biased = exponent_ + kBias - 1;
    if (biased >= 1) return {significand, static_cast<std::uint16_t>(sign | biased)};
    return {significand >> (1 - biased), sign};  // subnormal: the bits shifted out are zero
}

int SoftExtended::Classify() const noexcept {
    switch (std::abs(kind_)) {
        case MPFR_NAN_KIND:
            return FP_NAN;
        case MPFR_INF_KIND:
            return FP_INFINITE;
        case MPFR_ZERO_KIND:
            return FP_ZERO;
    }
    return exponent_ < kMinNormalExponent ? FP_SUBNORMAL : FP_NORMAL;
}

SoftExtended SoftExtended::operator-() const noexcept {
    SoftExtended negated = *this;
    negated.kind_ = -kind_;
    return negated;
}

SoftExtended SoftExtended::Magnitude() const noexcept {
    SoftExtended magnitude = *this;
    magnitude.kind_ = std::abs(kind_);
    return magnitude;
}

DecimalDigits SoftExtended::Digits() const {
    char text[18 + 2];  // the digits, a sign and the terminating NUL
    mpfr_exp_t exponent;
    mpfr_get_str(text, &exponent, 10, 18, View(*this), MPFR_RNDN);
    DecimalDigits digits;
    std::copy(text, text + 18, digits.digits);
    digits.exponent = static_cast<int>(exponent) - 1;  // MPFR's digits are 0.ddd… × 10^exponent
    return digits;
}

double SoftExtended::ToDouble() const noexcept {
    return mpfr_get_d(View(*this), MPFR_RNDN);
}

SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended::Rounded<mpfr_sub>(a, b);
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended::Rounded<mpfr_mul>(a, b);
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended::Rounded<mpfr_div>(a, b);
}

std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) noexcept {
    SoftExtended::View x(a), y(b);
    if (mpfr_unordered_p(x, y)) return std::partial_ordering::unordered;
    return mpfr_cmp(x, y) <=> 0;
}

SoftExtended::Environment SoftExtended::SaveEnvironment() noexcept {
    return {mpfr_get_emin(), mpfr_get_emax(), mpfr_flags_save()};
}

void SoftExtended::RestoreEnvironment(const Environment& environment) noexcept {
    mpfr_set_emin(environment.emin);
    mpfr_set_emax(environment.emax);
    mpfr_flags_restore(environment.flags, MPFR_FLAGS_ALL);
}

void SoftExtended::LoadMode() noexcept {
    mpfr_set_emin(kMinSubnormalExponent);
    mpfr_set_emax(kMaxExponent);
    mpfr_clear_flags();
}

bool SoftExtended::ModeIsLoaded() noexcept {
    return mpfr_get_emin() == kMinSubnormalExponent && mpfr_get_emax() == kMaxExponent;
}

bool SoftExtended::FaultPending() noexcept {
    return mpfr_nanflag_p() || mpfr_divby0_p() || mpfr_overflow_p();
}

void SoftExtended::ClearFaults() noexcept {
    mpfr_clear_flags();
}

void SoftExtended::ThrowFault() {
    const bool invalid = mpfr_nanflag_p();
    const bool zeroDivide = mpfr_divby0_p();
    InitFloatMode();
    if (invalid) throw EInvalidOp();
    if (zeroDivide) throw EZeroDivide();
    throw EOverflow();
}
