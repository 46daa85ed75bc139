# The packages of what `cmake --install` installs: on Linux the Debian
# package, built by `cmake --workflow --preset package` into build/package;
# on Windows an installer and a portable ZIP (PackageWindows.cmake).
set(CPACK_PACKAGE_VENDOR ${HEADLOSS_PUBLISHER})
set(CPACK_PACKAGE_CONTACT ${HEADLOSS_CONTACT})
set(calculation_text [=[
A calculator for the frictional head loss of water flowing through a
cast-iron pipe, from the flow in m3/h, the inner diameter in mm and the length
in m. The specific resistance and a correction for low velocities come from
tables, and every step runs in 80-bit extended precision, so a result is the
same to the last digit on every run.]=])
if(HEADLOSS_PYTHON_PACKAGE)
  set(CPACK_PACKAGE_NAME python3-pipe-head-loss)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${HEADLOSS_PYTHON_SUMMARY})
  set(CPACK_PACKAGE_DESCRIPTION "${calculation_text}

This package is the calculation for Python 3 scripts: the module
pipe_head_loss, one pipe at a time or many at once from numpy arrays or
pandas columns, with the record of each calculation.")
else()
  set(CPACK_PACKAGE_NAME pipe-head-loss)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "head loss of water in cast-iron pipes, in a window or in batch")
  set(CPACK_PACKAGE_DESCRIPTION "${calculation_text}

The window, pipe-head-loss, has its labels in Simplified Chinese. The batch
tool, headloss, computes whole lists of pipes read from tab-separated or CSV
files with the same calculation.")
endif()
set(CPACK_STRIP_FILES ON)
# The ZIPs, the page's and the portable Windows one, are packed again in a
# fixed order (RecompressZip.cmake).
find_program(ZIP zip)
find_program(ADVZIP advzip)
set(CPACK_HEADLOSS_ZIP ${ZIP})
set(CPACK_HEADLOSS_ADVZIP ${ADVZIP})
if(EMSCRIPTEN)
  # The page's folder, as a web server serves it, in one ZIP.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake
                              ${CMAKE_CURRENT_LIST_DIR}/PackageTimes.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RecompressZip.cmake)
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-web)
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PackageWindows.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # A cross build's package is for its target, not for this machine: Debian's
  # name of the architecture of its multiarch triplet.
  if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(COMMAND dpkg-architecture --host-type ${CMAKE_LIBRARY_ARCHITECTURE}
                            --query DEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(HEADLOSS_PYTHON_PACKAGE)
    # The extension module is built for this one version of Python 3.
    math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
    set(python "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})")
    string(APPEND python ", python3 (<< ${Python3_VERSION_MAJOR}.${next_minor})")
    set(CPACK_DEBIAN_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_PACKAGE_SOURCE pipe-head-loss)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${python}, python3-numpy")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/python/postinst
                                           ${PROJECT_SOURCE_DIR}/data/python/prerm)
  else()
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    # The window's captions are Chinese: without a font for them they show boxes.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
    # Qt's Wayland platform: without it a Wayland session shows the window
    # through XWayland, enlarged from 1× and blurred on a scaled screen.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
  endif()
  # The package's folders and control files have the same permissions under
  # any umask.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageMembers.cmake)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
# CPack stamps the archives' members with SOURCE_DATE_EPOCH where it is set,
# and MinGW's strip the programs' headers: the build's one time
# (cmake/SourceDateEpoch.cmake), for packages that are the same bytes on
# every build of the same commit, whoever runs CPack; a ZIP's times are
# local times, so CPack packs in UTC, whatever the zone of the one who runs
# it. What else CPack must learn as it runs, not when the build is
# configured, comes after it (HEADLOSS_CPACK_RUN_SETTINGS): CPack reads this
# file first for each package.
if(HEADLOSS_SOURCE_DATE_EPOCH)
  string(PREPEND HEADLOSS_CPACK_RUN_SETTINGS
         "set(ENV{SOURCE_DATE_EPOCH} ${HEADLOSS_SOURCE_DATE_EPOCH})\nset(ENV{TZ} UTC0)\n")
endif()
if(HEADLOSS_CPACK_RUN_SETTINGS)
  file(CONFIGURE OUTPUT CPackSourceDateEpoch.cmake CONTENT "${HEADLOSS_CPACK_RUN_SETTINGS}" @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackSourceDateEpoch.cmake)
endif()
headloss_write_notices()
include(CPack)
