# The calculation is defined in the 80-bit extended format (64-bit
# significand). Two arithmetics give its results:
#   x87  - long double where it is that format (x86 with GCC or Clang), fast;
#   soft - MPFR, on every other platform (ARM, MSVC, ...).
# HEADLOSS_SOFT_EXTENDED=ON picks the software one on x86 too. Where the tests
# are built and MPFR is found beside the x87, both arithmetics are built and
# the tests compare them.
#
# Sets HEADLOSS_HAS_X87_EXTENDED and HEADLOSS_HAS_SOFT_EXTENDED, and the
# imported target MPFR::MPFR when MPFR is there.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
  #include <cfloat>
  #if !(defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)))
  #error "no x87 through GCC or Clang"
  #endif
  // Where the C library's correctly rounded strtold ignores the process's
  // locale: glibc's strtold_l, and MinGW-w64, whose programs keep the "C"
  // locale. Elsewhere (macOS, the BSDs) the software arithmetic is safer.
  #include <cstdlib>
  #if !(defined(__GLIBC__) || defined(_WIN32))
  #error "no locale-independent strtold"
  #endif
  static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "");
  int main() { return 0; }
]=] HEADLOSS_HAS_X87_EXTENDED)

option(HEADLOSS_SOFT_EXTENDED "Compute in software (MPFR) even where the x87 is there" OFF)
if(NOT HEADLOSS_HAS_X87_EXTENDED AND NOT HEADLOSS_SOFT_EXTENDED)
  message(STATUS "long double is not the 80-bit extended format here: computing with MPFR")
  set(HEADLOSS_SOFT_EXTENDED ON CACHE BOOL "" FORCE)
endif()
# The tests compare the two arithmetics where the x87 is there; a build
# without them (the Debian package) needs no MPFR beside the x87.
option(HEADLOSS_COMPARE_ARITHMETICS "Build MPFR's arithmetic beside the x87's, to compare them"
       ${BUILD_TESTING})

set(HEADLOSS_HAS_SOFT_EXTENDED OFF)
if(HEADLOSS_SOFT_EXTENDED OR HEADLOSS_COMPARE_ARITHMETICS)
  find_path(MPFR_INCLUDE_DIR mpfr.h)
  find_library(MPFR_LIBRARY mpfr)
  find_library(GMP_LIBRARY gmp)
  if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
    set(HEADLOSS_HAS_SOFT_EXTENDED ON)
    add_library(MPFR::MPFR UNKNOWN IMPORTED)
    set_target_properties(MPFR::MPFR PROPERTIES
      IMPORTED_LOCATION "${MPFR_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES "${GMP_LIBRARY}")
  endif()
endif()
if(HEADLOSS_SOFT_EXTENDED AND NOT HEADLOSS_HAS_SOFT_EXTENDED)
  message(FATAL_ERROR
    "The software extended arithmetic needs MPFR (and GMP): install libmpfr-dev on "
    "Debian or Ubuntu, mpfr with vcpkg, Homebrew or MSYS2, or name its mpfr.h and "
    "library with -DMPFR_INCLUDE_DIR=... -DMPFR_LIBRARY=... -DGMP_LIBRARY=...")
endif()
