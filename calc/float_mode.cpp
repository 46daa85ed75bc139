#include "float_mode.h"

#include <cfenv>
#include <cfloat>
#include <fpu_control.h>

#include "errors.h"

static_assert(LDBL_MANT_DIG == 64, "the calculation needs the 80-bit extended format");

namespace {

// x87 control word: every fault masked (the steps test the flags instead),
// 64-bit significand, rounding to nearest.
constexpr fpu_control_t kX87Mode = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                                   _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

}  // namespace

void InitFloatMode() {
    std::fesetenv(FE_DFL_ENV);
    fpu_control_t mode = kX87Mode;
    _FPU_SETCW(mode);
}

// Clearing rewrites the whole x87 environment (fnstenv, fldenv), which costs
// more than a calculation's steps; testing first keeps it to the rare call
// that finds a fault pending. Inexact and underflow are no faults and may
// stay raised.
void ClearFloatFaults() noexcept {
    if (std::fetestexcept(kFaults) != 0) std::feclearexcept(FE_ALL_EXCEPT);
}

void RaiseFloatFault() {
    const int raised = std::fetestexcept(kFaults);
    if (raised == 0) return;
    InitFloatMode();
    if (raised & FE_INVALID) throw EInvalidOp();
    if (raised & FE_DIVBYZERO) throw EZeroDivide();
    throw EOverflow();
}

bool FloatModeIsClean() noexcept {
    fpu_control_t mode;
    _FPU_GETCW(mode);
    return (mode & 0x0F3F) == kX87Mode && std::fegetround() == FE_TONEAREST && fegetexcept() == 0 &&
           std::fetestexcept(kFaults) == 0;
}
