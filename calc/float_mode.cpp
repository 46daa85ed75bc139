#include "float_mode.h"

#include <cfenv>

#include "extended.h"

void InitFloatMode() {
#if HEADLOSS_HAS_X87_EXTENDED
    X87Extended::LoadMode();
#else
    std::fesetenv(FE_DFL_ENV);
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
    SoftExtended::LoadMode();
#endif
}

// The flags that count are those of the build's arithmetic: MPFR's own
// double conversions may leave the processor's flags raised, which the x87
// arithmetic clears before it computes.
bool FloatModeIsClean() noexcept {
    bool clean = std::fegetround() == FE_TONEAREST && !Extended::FaultPending();
#if HEADLOSS_HAS_X87_EXTENDED
    clean = clean && X87Extended::ModeIsLoaded();
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
    clean = clean && SoftExtended::ModeIsLoaded();
#endif
    return clean;
}

FloatMode::FloatMode() noexcept {
#if HEADLOSS_HAS_X87_EXTENDED
    processor_ = X87Extended::SaveEnvironment();
#else
    std::fegetenv(&processor_);
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
    software_ = SoftExtended::SaveEnvironment();
#endif
    InitFloatMode();
}

FloatMode::~FloatMode() {
#if HEADLOSS_HAS_SOFT_EXTENDED
    SoftExtended::RestoreEnvironment(software_);
#endif
#if HEADLOSS_HAS_X87_EXTENDED
    X87Extended::RestoreEnvironment(processor_);
#else
    std::fesetenv(&processor_);
#endif
}
