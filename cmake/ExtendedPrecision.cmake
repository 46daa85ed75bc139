# The calculation is defined in the 80-bit extended format (64-bit
# significand). On x86-64 with GCC or Clang, long double is that format;
# elsewhere the build stops rather than give different results.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
  #include <cfloat>
  static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "");
  int main() { return 0; }
]=] HEADLOSS_LONG_DOUBLE_IS_X87_EXTENDED)
if(NOT HEADLOSS_LONG_DOUBLE_IS_X87_EXTENDED)
  message(FATAL_ERROR
    "long double on this platform is not the 80-bit extended format "
    "(64-bit significand) that the head-loss results are defined in. "
    "Build on x86-64 with GCC or Clang.")
endif()
