# Run by CPack on its staging folder before it packs it (the Windows
# packages and the page's ZIP): every file and folder takes the build's one
# time, SOURCE_DATE_EPOCH (CPackSourceDateEpoch.cmake), whenever it was
# copied, built or stripped. The installer stores these times and gives them
# to the installed files, as the ZIPs do, and is then the same bytes on every
# build.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${entries}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
