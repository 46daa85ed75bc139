#include "x87_extended.h"

#include <xmmintrin.h>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <locale.h>
#endif

#include "errors.h"
#include "float_mode.h"

static_assert(LDBL_MANT_DIG == 64 && sizeof(long double) >= 10,
              "the x87 arithmetic needs long double to be the 80-bit extended format");

namespace {

// x87 control word: every fault masked (the steps look at their results
// instead), 64-bit significand (precision control 11), rounding to nearest;
// SSE's: every fault masked, rounding to nearest, no flush to zero.
constexpr unsigned short kControlWord = 0x037F;
constexpr unsigned kSseMode = 0x1F80;
constexpr unsigned short kStatusFlags = 0x003F;
constexpr unsigned short kControlWordBits = 0x0F3F;  // masks, precision, rounding
constexpr unsigned kSseMasks = 0x1F80;

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

unsigned short StoredControlWord() noexcept {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

// The C library's correctly rounded reading. glibc's takes a locale of its
// own, so the process's locale never matters; elsewhere (MinGW-w64) the
// process keeps the "C" locale, whose decimal point is the full stop.
long double ReadLongDouble(const char* spelling) {
#if defined(__GLIBC__)
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(spelling, nullptr, c);
#else
    return std::strtold(spelling, nullptr);
#endif
}

}  // namespace

std::optional<X87Extended> X87Extended::FromDecimal(const char* spelling) {
    errno = 0;
    const long double value = ReadLongDouble(spelling);
    if (errno != ERANGE) return X87Extended(value);
    // Only a value out of range can raise a fault flag (overflow), and the
    // caller's next step must find none pending.
    ClearFaults();
    if (std::isinf(value)) return std::nullopt;
    return X87Extended(value);
}

X87Extended X87Extended::FromBits(ExtendedBits bits) noexcept {
    // A pseudo-denormal (exponent field zero, integer bit set), which only
    // raw bytes form, is the value the x87 computes with: exponent field 1.
    if (bits.BiasedExponent() == 0 && bits.IntegerBit()) bits.signAndExponent |= 1;
    X87Extended result;
    std::memcpy(&result.value_, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&result.value_) + 8, &bits.signAndExponent,
                sizeof bits.signAndExponent);
    return result;
}

ExtendedBits X87Extended::Bits() const noexcept {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value_, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value_) + 8,
                sizeof bits.signAndExponent);
    return bits;
}

int X87Extended::Classify() const noexcept {
    return EncodingClass(Bits());
}

DecimalDigits X87Extended::Digits() const {
    return ExactDigits(value_);
}

// The control and status words alone, which take a few cycles where the
// whole environment (fnstenv, fldenv) takes a hundred: the register stack is
// empty between calls, and the rest is the last instruction's address.
X87Extended::Environment X87Extended::SaveEnvironment() noexcept {
    Environment environment;
    __asm__ volatile("fnstcw %0" : "=m"(environment.control) : : "memory");
    __asm__ volatile("fnstsw %0" : "=m"(environment.status) : : "memory");
    environment.sse = _mm_getcsr();
    return environment;
}

// Only fldenv sets x87 flags, and only a caller with flags raised needs it.
void X87Extended::RestoreEnvironment(const Environment& environment) noexcept {
    if ((environment.status & kStatusFlags) == 0) {
        __asm__ volatile("fnclex" : : : "memory");
    } else {
        struct {
            unsigned short control, unused1, status, rest[11];
        } x87;
        __asm__ volatile("fnstenv %0" : "=m"(x87) : : "memory");
        x87.status = environment.status;
        __asm__ volatile("fldenv %0" : : "m"(x87) : "memory");
    }
    __asm__ volatile("fldcw %0" : : "m"(environment.control) : "memory");
    _mm_setcsr(environment.sse);
}

void X87Extended::LoadMode() noexcept {
    const unsigned short word = kControlWord;
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word) : "memory");
    _mm_setcsr(kSseMode);
}

bool X87Extended::ModeIsLoaded() noexcept {
    return (StoredControlWord() & kControlWordBits) == (kControlWord & kControlWordBits) &&
           (_mm_getcsr() & kSseMasks) == kSseMasks && std::fegetround() == FE_TONEAREST;
}

bool X87Extended::FaultPending() noexcept {
    return std::fetestexcept(kFaults) != 0;
}

// Clearing rewrites the whole x87 environment (fnstenv, fldenv), which costs
// more than a calculation's steps; testing first keeps it to the rare call
// that finds a fault pending. Inexact and underflow are no faults and may
// stay raised.
void X87Extended::ClearFaults() noexcept {
    if (std::fetestexcept(kFaults) != 0) std::feclearexcept(FE_ALL_EXCEPT);
}

void X87Extended::ThrowFault() {
    const int raised = std::fetestexcept(kFaults);
    InitFloatMode();
    if (raised & FE_INVALID) throw EInvalidOp();
    if (raised & FE_DIVBYZERO) throw EZeroDivide();
    throw EOverflow();
}
