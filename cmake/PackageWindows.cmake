# The Windows packages of the one folder `cmake --install` fills, built by
# `cmake --workflow --preset package-windows` into build/package-windows: an
# NSIS installer (data/windows/NSIS.template.in, for the current user or for
# all users) and a portable ZIP of the same files. Included by Package.cmake.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Pipe Head Loss")
set(CPACK_NSIS_DISPLAY_NAME "Pipe Head Loss")
set(CPACK_NSIS_PACKAGE_NAME "Pipe Head Loss")
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
# The uninstall entry's key is the application ID, the name the desktop
# entry and the icons carry on Linux.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${HEADLOSS_APP_ID})
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CPACK_HEADLOSS_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
# CPack takes the NSIS script from the module path before its own.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/data/windows)

# As small as the formats go: one LZMA stream over all files for the
# installer, the strongest deflate for the ZIP (RecompressZip.cmake).
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
find_program(ADVZIP advzip)
set(CPACK_HEADLOSS_ADVZIP ${ADVZIP})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RecompressZip.cmake)

# The window brings the Start-menu shortcut and the icon; without it the
# installer holds the batch tool alone.
set(HEADLOSS_WINDOW_PROGRAM pipe-head-loss.exe)
set(HEADLOSS_WINDOW_ICON pipe-head-loss.ico)
if(TARGET pipe-head-loss)
  set(CPACK_HEADLOSS_SHORTCUT_TARGET ${HEADLOSS_WINDOW_PROGRAM})
  set(CPACK_NSIS_INSTALLED_ICON_NAME ${HEADLOSS_WINDOW_ICON})
endif()
