# The documents every Debian package of the project carries, and the
# gzip that compresses them as Debian wants them.
find_program(GZIP gzip REQUIRED)

# Compresses a file into the build folder as Debian wants it: best
# compression, no name or time stamp, so the same input gives the same bytes.
function(add_gzipped target file)
  cmake_path(GET file FILENAME name)
  set(gzipped ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped} COMMAND ${GZIP} -9nc ${file} > ${gzipped} DEPENDS ${file})
  add_custom_target(${target} ALL DEPENDS ${gzipped})
endfunction()

# The changelog and the copyright file in /usr/share/doc/PACKAGE. Sets
# HEADLOSS_RELEASE_DATE, the date of the changelog's newest entry.
macro(headloss_debian_documents package)
  # The Debian changelog: its newest entry is this release, so its version must
  # be the project's and its maintainer the contact, and its date is the one the
  # AppStream metadata gives.
  file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog newest REGEX "^[^ ]|^ -- " LIMIT_COUNT 2)
  list(GET newest 0 heading)
  list(GET newest 1 signature)
  if(NOT heading MATCHES "^pipe-head-loss \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "data/changelog begins with '${heading}', not version ${PROJECT_VERSION}")
  endif()
  string(FIND "${signature}" " -- ${HEADLOSS_CONTACT}  " at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "data/changelog's newest entry is signed '${signature}', not by ${HEADLOSS_CONTACT}")
  endif()
  string(REGEX REPLACE ".*>  " "" signed "${signature}")
  execute_process(COMMAND date --utc --date=${signed} +%F
                  OUTPUT_VARIABLE HEADLOSS_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  add_gzipped(debian-changelog ${PROJECT_SOURCE_DIR}/data/changelog)

  # LICENSE in Debian's machine-readable copyright format.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE ".*\n\n(Permission)" "\\1" license "${license}")
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " HEADLOSS_LICENSE_TEXT " ${license}")
  configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in copyright @ONLY)

  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
                 ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
endmacro()
