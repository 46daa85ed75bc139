# What a Windows installation holds beside the programs, so that the window
# starts on a machine with nothing else installed: the Qt DLLs it links, the
# platform plugin, the compiler's runtime and the icon Windows shows for it
# in Apps & features. Everything lands in the one folder of the programs
# (CMAKE_INSTALL_BINDIR), which `cmake --install` fills and the packages
# (PackageWindows.cmake) take as they find it. Included by CMakeLists.txt.
#
# Sets HEADLOSS_WINDOW_PROGRAM and HEADLOSS_WINDOW_ICON, the installed names
# of the window and its icon, when the window is built.
if(NOT TARGET pipe-head-loss)
  return()
endif()
set(HEADLOSS_WINDOW_PROGRAM pipe-head-loss.exe)
set(HEADLOSS_WINDOW_ICON pipe-head-loss.ico)

get_target_property(icon pipe-head-loss HEADLOSS_APP_ICON)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${HEADLOSS_WINDOW_ICON})

# What the window loads beside itself, and nothing more: the Qt modules it
# links, the platform plugin (the classic style is built into Qt6Widgets)
# and the compiler's runtime.
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin
        DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
include(${CMAKE_CURRENT_LIST_DIR}/MingwRuntime.cmake)
find_mingw_runtime_dlls(runtime_dlls)
foreach(path ${runtime_dlls})
  cmake_path(GET path FILENAME dll)
  install(FILES ${path} DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian ships them with their debugging information (libstdc++ ten times
  # its size), and CMake strips only what it built: stripped here when the
  # programs are (CPack, cmake --install --strip).
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\"
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${dll}\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
endforeach()
