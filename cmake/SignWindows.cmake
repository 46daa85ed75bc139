# Signs the Windows programs with Authenticode when the environment names a
# code-signing key, as cpack runs (PackageWindows.cmake):
#   HEADLOSS_SIGN_PKCS12          the certificate and its key, a PKCS#12 file
#   HEADLOSS_SIGN_PASSWORD_FILE   a file that holds its password
#   HEADLOSS_SIGN_TIMESTAMP_URL   a time-stamp server, optional
# Without HEADLOSS_SIGN_PKCS12 nothing is signed.
#
# Run by CPack on its staging folder (CPACK_PRE_BUILD_SCRIPTS), it signs the
# programs there, so that the installer and the ZIP hold signed ones. Run as
#   cmake -DFILE=PROGRAM -DNAME=NAME -DHOMEPAGE=URL -P SignWindows.cmake
# it signs one program, as makensis does for the uninstaller and the
# installer (data/windows/NSIS.template.in).

# Signs the program FILE in place. The password goes to osslsigncode in its
# file, never on a command line, where other users and logs would see it.
function(sign_windows_program file name homepage)
  set(pkcs12 "$ENV{HEADLOSS_SIGN_PKCS12}")
  set(password_file "$ENV{HEADLOSS_SIGN_PASSWORD_FILE}")
  if(NOT EXISTS "${pkcs12}" OR IS_DIRECTORY "${pkcs12}")
    message(FATAL_ERROR "HEADLOSS_SIGN_PKCS12 names no file: '${pkcs12}'")
  endif()
  if(password_file STREQUAL "")
    message(FATAL_ERROR "HEADLOSS_SIGN_PKCS12 is set, but not HEADLOSS_SIGN_PASSWORD_FILE, the file of its password")
  endif()
  execute_process(COMMAND test -f "${password_file}" -a -r "${password_file}" RESULT_VARIABLE unreadable)
  if(unreadable)
    message(FATAL_ERROR "HEADLOSS_SIGN_PASSWORD_FILE names no file that can be read: '${password_file}'")
  endif()
  find_program(OSSLSIGNCODE osslsigncode)
  if(NOT OSSLSIGNCODE)
    message(FATAL_ERROR "osslsigncode not found, which signs the Windows programs: install osslsigncode")
  endif()

  set(options -pkcs12 "${pkcs12}" -readpass "${password_file}" -h sha256 -n "${name}" -i "${homepage}")
  # Signed at the build's one time rather than now, the same program signs
  # to the same bytes in the installer and in the ZIP, and on every build.
  # Windows trusts the time of a time-stamp server alone.
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    list(APPEND options -time "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  if(NOT "$ENV{HEADLOSS_SIGN_TIMESTAMP_URL}" STREQUAL "")
    list(APPEND options -ts "$ENV{HEADLOSS_SIGN_TIMESTAMP_URL}")
  endif()

  # osslsigncode writes a new file, and will not write over one.
  set(signed "${file}.signed")
  file(REMOVE "${signed}")
  execute_process(COMMAND ${OSSLSIGNCODE} sign ${options} -in "${file}" -out "${signed}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    file(REMOVE "${signed}")
    message(FATAL_ERROR "osslsigncode could not sign ${file}:\n${output}")
  endif()
  # The signed program keeps the permissions of the unsigned one.
  execute_process(COMMAND chmod --reference=${file} ${signed} COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${signed}" "${file}")
endfunction()

if("$ENV{HEADLOSS_SIGN_PKCS12}" STREQUAL "")
  return()
endif()
if(DEFINED FILE)
  sign_windows_program("${FILE}" "${NAME}" "${HOMEPAGE}")
else()
  file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
  foreach(program IN LISTS programs)
    sign_windows_program("${program}" "${CPACK_NSIS_DISPLAY_NAME}" "${CPACK_HEADLOSS_HOMEPAGE}")
  endforeach()
endif()
