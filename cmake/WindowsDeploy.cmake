# What a Windows installation holds beside its two programs, which link
# everything they run into themselves: the icon Windows shows for the window
# in Apps & features, a README, and the licence texts and notices of what is
# built into the programs. Everything lands in the one folder of the
# programs (CMAKE_INSTALL_BINDIR), which `cmake --install` fills and the
# packages (PackageWindows.cmake) take as they find it. Included by
# CMakeLists.txt.
#
# Sets HEADLOSS_WINDOW_PROGRAM, the installed name of the window, and
# HEADLOSS_WINDOW_ICON, the icon file that the window carries in itself,
# when the window is built. Apps & features shows the icon from the window
# itself: no icon file is installed.
set(notices ${CMAKE_INSTALL_BINDIR}/notices)

# The compiler's runtime, in both programs: GCC's C++ library and support
# code, and MinGW-w64's C runtime and threads, as Debian's packages of them
# state their licences.
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION ${notices}
        RENAME "GCC runtime.txt")
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION ${notices}
        RENAME "MinGW-w64 runtime.txt")
headloss_notice(/usr/lib/gcc/x86_64-w64-mingw32 "notices/GCC runtime.txt")
headloss_notice(/usr/x86_64-w64-mingw32 "notices/MinGW-w64 runtime.txt")
# Qt is linked statically: its source, as built, goes with each release,
# and the README names it.
if(TARGET pipe-head-loss)
  headloss_source_package(${QT6_INSTALL_PREFIX} qt6-base qt_source)
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOT TARGET pipe-head-loss)
  return()
endif()
set(HEADLOSS_WINDOW_PROGRAM pipe-head-loss.exe)
get_target_property(HEADLOSS_WINDOW_ICON pipe-head-loss HEADLOSS_APP_ICON)

# Qt's licence and the notices of the code its build put into the window,
# which scripts/build-qt-windows.sh keeps with it.
set(qt_notices ${QT6_INSTALL_PREFIX}/share/notices)
if(NOT EXISTS ${qt_notices}/Qt.txt)
  message(FATAL_ERROR "Qt for Windows at ${QT6_INSTALL_PREFIX} has no notices: "
                      "run scripts/build-qt-windows.sh again")
endif()
install(DIRECTORY ${qt_notices}/ DESTINATION ${notices})
headloss_notice(${QT6_INSTALL_PREFIX} notices/Qt.txt COPYLEFT SOURCE "${qt_source}")
