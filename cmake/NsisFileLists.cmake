# Run by CPack on its staging folder before it packs it (the Windows
# packages): the installer's list of the files it puts in place and the
# uninstaller's of those it deletes, in the order of their names
# (data/windows/NSIS.template.in). CPack's own lists follow the order in
# which the file system lists a folder, which differs from one file system to
# the next, and the installer's bytes with it.
set(staging ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE files RELATIVE ${staging} ${staging}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${staging} ${staging}/*)
set(folders ${entries})
list(REMOVE_ITEM folders ${files})
list(SORT files)
# Children sort after their parents, and are removed before them.
list(SORT folders ORDER DESCENDING)

# A path as NSIS reads it in a quoted string: backslashes, $ and " escaped.
function(nsis_path out path)
  string(REPLACE "/" "\\" path "${path}")
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE "\"" "$\\\"" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(install "")
set(delete "")
set(current "")
foreach(file IN LISTS files)
  cmake_path(GET file PARENT_PATH folder)
  if(NOT folder STREQUAL current)
    set(current "${folder}")
    nsis_path(path "/${folder}")
    string(REGEX REPLACE "\\\\$" "" path "${path}")
    string(APPEND install "  SetOutPath \"$INSTDIR${path}\"\n")
  endif()
  nsis_path(path "${file}")
  string(APPEND install "  File \"\${INST_DIR}\\${path}\"\n")
  string(APPEND delete "  Delete /REBOOTOK \"$INSTDIR\\${path}\"\n")
endforeach()
foreach(folder IN LISTS folders)
  nsis_path(path "${folder}")
  string(APPEND delete "  RMDir /REBOOTOK \"$INSTDIR\\${path}\"\n")
endforeach()
# The template indents the first line.
string(REGEX REPLACE "^  " "" CPACK_HEADLOSS_NSIS_INSTALL_FILES "${install}")
string(REGEX REPLACE "^  " "" CPACK_HEADLOSS_NSIS_DELETE_FILES "${delete}")
