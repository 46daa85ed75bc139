# 64-bit Windows with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-x86-64-posix); programs run on this machine under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The build's programs run under Wine as tests/windows/wine.sh runs them.
get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh
                       ABSOLUTE)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt for Windows, where scripts/build-qt-windows.sh has built it (or
# -DHEADLOSS_QT_WINDOWS names another): with it the window and the tests are
# built too, with this machine's moc, rcc and uic.
if(NOT DEFINED HEADLOSS_QT_WINDOWS)
  include(${CMAKE_CURRENT_LIST_DIR}/BuildCache.cmake)
  set(HEADLOSS_QT_WINDOWS ${HEADLOSS_BUILD_CACHE}/qt-windows)
endif()
if(EXISTS ${HEADLOSS_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake)
  list(APPEND CMAKE_FIND_ROOT_PATH ${HEADLOSS_QT_WINDOWS})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
