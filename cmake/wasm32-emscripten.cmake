# WebAssembly with Debian's emscripten (its own CMake platform file), for
# browsers and Node; programs run on this machine under Node. WebAssembly
# has no x87: the build computes with MPFR, which
# scripts/build-wasm-libs.sh builds for it from Debian's source.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# GMP and MPFR for WebAssembly, where scripts/build-wasm-libs.sh has built
# them (or -DHEADLOSS_WASM_LIBS names another folder).
if(NOT DEFINED HEADLOSS_WASM_LIBS)
  include(${CMAKE_CURRENT_LIST_DIR}/BuildCache.cmake)
  set(HEADLOSS_WASM_LIBS ${HEADLOSS_BUILD_CACHE}/wasm-libs)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${HEADLOSS_WASM_LIBS})

# The calculation's errors are C++ exceptions, caught by the batch tool and
# by the page's entry; emscripten's default would abort at the first throw.
# Debian's prebuilt libraries have them through JavaScript, where every call
# that an exception may leave costs a trip through JavaScript. Calls into C
# (MPFR, GMP, the C library) never throw: compiled as such, the calculation's
# arithmetic makes no such trips.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Xclang -fexternc-nounwind")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
