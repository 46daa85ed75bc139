# The one time that a build writes into what it makes (the manual pages' date,
# the times of the files in the packages), so that the same sources give the
# same bytes whenever and wherever they are built: SOURCE_DATE_EPOCH when the
# builder sets it, as Debian's tools do, otherwise the time of the last
# commit: written into cmake/commit-time when git archives the commit
# (.gitattributes), or asked of git in a checkout. Sets
# HEADLOSS_SOURCE_DATE_EPOCH, empty where none of them gives a time.
set(HEADLOSS_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(HEADLOSS_SOURCE_DATE_EPOCH STREQUAL "")
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/commit-time HEADLOSS_SOURCE_DATE_EPOCH
       REGEX "^[0-9]+$" LIMIT_COUNT 1)
endif()
if(HEADLOSS_SOURCE_DATE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE HEADLOSS_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT HEADLOSS_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(STATUS "Neither SOURCE_DATE_EPOCH nor a commit's time: the build's time stamps are its own")
  set(HEADLOSS_SOURCE_DATE_EPOCH "")
endif()

# help2man dates the manual pages, and rcc stamps the resources with their
# files' times, unless SOURCE_DATE_EPOCH says otherwise: every custom command
# runs with it.
if(HEADLOSS_SOURCE_DATE_EPOCH)
  set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${HEADLOSS_SOURCE_DATE_EPOCH}")
endif()

# The time as a file that changes only with it, for what embeds the time to
# depend on: the Makefile generator runs a command again only when a file it
# depends on is newer, not when its command changes, as Ninja does.
set(HEADLOSS_SOURCE_DATE_EPOCH_FILE ${PROJECT_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${HEADLOSS_SOURCE_DATE_EPOCH_FILE} CONTENT "${HEADLOSS_SOURCE_DATE_EPOCH}\n")

# MinGW's strip writes the time it runs into each Windows program's header
# unless SOURCE_DATE_EPOCH gives one: every installation runs with the
# build's time, `cmake --install --strip` as CPack. Set before any other
# install rule, as the first of the top folder's.
if(HEADLOSS_SOURCE_DATE_EPOCH)
  install(CODE "set(ENV{SOURCE_DATE_EPOCH} ${HEADLOSS_SOURCE_DATE_EPOCH})")
endif()
