# The Windows packages of the one folder `cmake --install` fills, built by
# `cmake --workflow --preset package-windows` into build/package-windows: an
# NSIS installer (data/windows/NSIS.template.in, for the current user or for
# all users) and a portable ZIP of the same files. Included by Package.cmake.
set(CPACK_GENERATOR NSIS ZIP)
# The names of Identity.cmake: the folder, the Start-menu shortcut and the
# entry in Apps & features are the display name.
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${HEADLOSS_DISPLAY_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${HEADLOSS_DISPLAY_NAME})
set(CPACK_NSIS_PACKAGE_NAME ${HEADLOSS_DISPLAY_NAME})
set(CPACK_HEADLOSS_COPYRIGHT ${HEADLOSS_COPYRIGHT})
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
# The uninstall entry's key is the application ID, the name the desktop
# entry and the icons carry on Linux; the marks that the running programs
# hold, which the installer and the uninstaller wait for, begin with it too.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${HEADLOSS_APP_ID})
set(CPACK_HEADLOSS_RUNNING_MARK ${HEADLOSS_APP_ID})
# CPack takes the NSIS script from the module path before its own.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/data/windows)

# As small as the formats go: one LZMA stream over all files for the
# installer, the strongest deflate for the ZIP (RecompressZip.cmake).
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RecompressZip.cmake)
# Signed with Authenticode when cpack's environment names a code-signing key
# (SignWindows.cmake): the programs in the staging folder, then the
# uninstaller and the installer as makensis writes them. cpack decides, not
# the configuration, so one build tree packages signed or unsigned; the
# installer's script holds the signing commands only then.
set(CPACK_HEADLOSS_SIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SignWindows.cmake)
set(CPACK_HEADLOSS_CMAKE_COMMAND ${CMAKE_COMMAND})
# The signature's link: the site of the contact address and the screenshots.
set(CPACK_HEADLOSS_HOMEPAGE https://pipeheadloss.org/)
string(APPEND HEADLOSS_CPACK_RUN_SETTINGS [=[
if(NOT "$ENV{HEADLOSS_SIGN_PKCS12}" STREQUAL "")
  set(CPACK_HEADLOSS_SIGN ON)
endif()
]=])
# The folders' permissions and the files' times are the build's, not those
# of their copying or signing, and the installer lists the files in the
# order of their names.
set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_HEADLOSS_SIGN_SCRIPT} ${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/PackageTimes.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/NsisFileLists.cmake)

# The window brings the Start-menu shortcut, the icon of Apps & features (the
# window's own) and the installer's icon (WindowsDeploy.cmake names them);
# without it the installer holds the batch tool alone.
if(HEADLOSS_WINDOW_PROGRAM)
  set(CPACK_HEADLOSS_SHORTCUT_TARGET ${HEADLOSS_WINDOW_PROGRAM})
  set(CPACK_NSIS_INSTALLED_ICON_NAME ${HEADLOSS_WINDOW_PROGRAM})
  set(CPACK_HEADLOSS_INSTALLER_ICON ${HEADLOSS_WINDOW_ICON})
endif()
