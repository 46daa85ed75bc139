# The folder outside the clone where scripts/build-qt-windows.sh and
# scripts/build-wasm-libs.sh keep what they build once per machine, named as
# scripts/build-cache.sh names it: HEADLOSS_BUILD_CACHE. An empty
# XDG_CACHE_HOME counts as unset, as the XDG base directory rules say. Read
# by the cross toolchains.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(HEADLOSS_BUILD_CACHE $ENV{XDG_CACHE_HOME}/pipe-head-loss)
else()
  set(HEADLOSS_BUILD_CACHE $ENV{HOME}/.cache/pipe-head-loss)
endif()
