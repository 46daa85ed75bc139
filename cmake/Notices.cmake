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

# NOTICE, a path in the package, covers every linked file under FOLDER. A
# library whose licence asks for its source beside the programs (the LGPL)
# is COPYLEFT, and names with SOURCE the Debian source package (.dsc) it was
# built from, which a release carries (scripts/dist.sh).
function(headloss_notice folder notice)
  cmake_parse_arguments(PARSE_ARGV 2 arg "COPYLEFT" "SOURCE" "")
  file(REAL_PATH "${folder}" folder)
  set(source)
  if(arg_COPYLEFT)
    set(source "\t${arg_SOURCE}")
  endif()
  set_property(GLOBAL APPEND PROPERTY HEADLOSS_NOTICES "${folder}\t${notice}${source}")
endfunction()

# The Debian source package NAME that a cache at PREFIX was built from, as
# the cache keeps it (PREFIX/source): sets VAR to its .dsc and VAR_TEXT to
# a sentence naming it. A library built elsewhere keeps none; the sentence
# then says so, and a release refuses it.
function(headloss_source_package prefix name var)
  file(GLOB dsc ${prefix}/source/${name}_*.dsc)
  list(LENGTH dsc count)
  if(count EQUAL 1)
    # The first: a signed .dsc's signature may carry a Version of its own.
    file(STRINGS ${dsc} version REGEX "^Version: " LIMIT_COUNT 1)
    string(REPLACE "Version: " "" version "${version}")
    get_filename_component(file ${dsc} NAME)
    set(text "Debian's source package ${name} ${version}: ${file} and the files it names")
    # The changes the build made to it, kept beside it.
    file(GLOB patches RELATIVE ${prefix}/source ${prefix}/source/*.patch)
    if(patches)
      list(JOIN patches ", " patches)
      string(APPEND text ", with the changes in ${patches}")
    endif()
  else()
    set(dsc)
    set(text "the source of the ${name} in ${prefix}, which kept none")
  endif()
  set(${var} "${dsc}" PARENT_SCOPE)
  set(${var}_TEXT "${text}" PARENT_SCOPE)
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
