# The folder outside the clone where scripts/build-qt-windows.sh and
# scripts/build-wasm-libs.sh keep what they build once per machine, as they
# name it: HEADLOSS_BUILD_CACHE. Read by the cross toolchains.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(HEADLOSS_BUILD_CACHE $ENV{XDG_CACHE_HOME}/pipe-head-loss)
else()
  set(HEADLOSS_BUILD_CACHE $ENV{HOME}/.cache/pipe-head-loss)
endif()
