# Run by CPack after it has built a package (CPACK_POST_BUILD_SCRIPTS): packs
# each ZIP again from the folder CPack staged it from, with Info-ZIP's zip,
# its members in the order of their names rather than the order in which
# the file system lists a folder (which differs from one file system to the
# next), and without the extra fields of owners and times (-X): the same
# bytes wherever it is built. Then advzip (Debian's advancecomp) packs it
# with libdeflate's strongest level, about 4 % smaller than the default
# level of libarchive, the one CPack's ZIP generator uses. Zopfli (advzip -4)
# saves well under 0.1 % more, in ten times the time.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  if(NOT CPACK_HEADLOSS_ZIP OR NOT CPACK_HEADLOSS_ADVZIP)
    message(FATAL_ERROR "zip or advzip not found: install zip and advancecomp")
  endif()
  cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH staging)
  cmake_path(GET CPACK_TEMPORARY_DIRECTORY FILENAME top)
  file(GLOB_RECURSE members LIST_DIRECTORIES true RELATIVE ${staging}
       ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT members)
  list(JOIN members "\n" listing)
  file(WRITE ${staging}/${top}.members "${listing}\n")
  file(REMOVE ${package})
  execute_process(COMMAND ${CPACK_HEADLOSS_ZIP} -q -X -@ ${package}
                  INPUT_FILE ${staging}/${top}.members WORKING_DIRECTORY ${staging}
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CPACK_HEADLOSS_ADVZIP} --recompress --shrink-normal ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
