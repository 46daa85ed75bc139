"""A calculation leaves the interpreter's floating-point mode as it found
it, and that mode changes no result: the host's rounding direction and its
fault flags, set and read through the C library, as a numerical extension
of the host could have set them."""

import ctypes
import ctypes.util
import platform

import pytest

import pipe_head_loss as phl
from conftest import CASES, bits

libm = ctypes.CDLL(ctypes.util.find_library("m"))

# The C library's constants for this machine (fenv.h).
if platform.machine() in ("x86_64", "AMD64", "i686"):
    UPWARD, DOWNWARD, TOWARD_ZERO = 0x800, 0x400, 0xC00
    INEXACT, OVERFLOW, ALL = 0x20, 0x08, 0x3D
elif platform.machine() in ("aarch64", "arm64"):
    UPWARD, DOWNWARD, TOWARD_ZERO = 0x400000, 0x800000, 0xC00000
    INEXACT, OVERFLOW, ALL = 0x10, 0x04, 0x1F
else:
    pytest.skip(f"no fenv.h constants for {platform.machine()}", allow_module_level=True)


def outcomes():
    found = []
    calculator = phl.Calculator()
    for c in CASES:
        try:
            result = calculator.head_loss(c.flow, c.diameter, c.length)
            found.append(result.text)
        except phl.HeadLossError as error:
            found.append(str(error))
        found.append([bits(v) for v in calculator.state.values()])
    return found


@pytest.mark.parametrize("rounding", [UPWARD, DOWNWARD, TOWARD_ZERO])
def test_rounding_direction_kept_and_ignored(rounding):
    expected = outcomes()
    assert libm.fesetround(rounding) == 0
    try:
        libm.feclearexcept(ALL)
        libm.feraiseexcept(OVERFLOW)
        found = outcomes()
        assert libm.fegetround() == rounding
        # The host's own flag is kept, and none of the calculations' is added.
        assert libm.fetestexcept(ALL) & ~INEXACT == OVERFLOW
        # Python computes in the host's mode still: 1/3 rounded upward.
        third = 1.0 / float(3)
        assert (third > 0.3333333333333333) == (rounding == UPWARD)
    finally:
        libm.fesetround(0)
        libm.feclearexcept(ALL)
    assert found == expected


def test_no_flag_raised_for_the_host():
    libm.feclearexcept(ALL)
    outcomes()
    assert libm.fetestexcept(ALL) == 0
