# Run by CPack after it has built a package (CPACK_POST_BUILD_SCRIPTS): packs
# the portable ZIP's files again with libdeflate's strongest level through
# advzip (Debian's advancecomp), about 4 % smaller than the default level of
# libarchive, the one CPack's ZIP generator uses. Zopfli (advzip -4) saves
# well under 0.1 % more, in ten times the time.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    if(NOT CPACK_HEADLOSS_ADVZIP)
      message(FATAL_ERROR "advzip not found: install advancecomp")
    endif()
    execute_process(COMMAND ${CPACK_HEADLOSS_ADVZIP} --recompress --shrink-normal ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
