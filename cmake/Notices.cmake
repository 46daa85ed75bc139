# What the shipped programs are built from, and which notice in the package
# speaks for it. The linker names every file it takes into a program
# (--trace; headloss_record_links), and each notice claims the folders whose
# files it covers (headloss_notice). scripts/check-notices.py reads both from
# the build folder and fails a package that carries a file no notice in it
# covers: a library linked in without its licence cannot reach a release.

# The linker's list of the files it takes into TARGET, kept in
# <target>.links beside the build files (cmake/record-links.sh): where GNU ld
# or emscripten's wasm-ld links, run by Ninja or Make, as every package is.
function(headloss_record_links target)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR EMSCRIPTEN)
     OR NOT CMAKE_GENERATOR MATCHES "Ninja|Makefiles")
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--trace)
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
    "${PROJECT_SOURCE_DIR}/cmake/record-links.sh ${CMAKE_CURRENT_BINARY_DIR}/${target}.links")
endfunction()

# NOTICE, a path in the package, covers every linked file under FOLDER.
function(headloss_notice folder notice)
  file(REAL_PATH "${folder}" folder)
  set_property(GLOBAL APPEND PROPERTY HEADLOSS_NOTICES "${folder}\t${notice}")
endfunction()

# The table for the check, written once every notice has been claimed.
function(headloss_write_notices)
  get_property(notices GLOBAL PROPERTY HEADLOSS_NOTICES)
  list(JOIN notices "\n" table)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/notices.tsv CONTENT "${table}\n")
endfunction()

# The program's own code, under its licence.
headloss_notice(${PROJECT_SOURCE_DIR} LICENSE.txt)
headloss_notice(${PROJECT_BINARY_DIR} LICENSE.txt)
