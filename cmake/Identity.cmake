# The program's names as people and systems see them, in one place: the
# desktop entry, the AppStream metadata, the Debian copyright file, the
# Windows version resources and manifests, the installer and the packages all
# take them from here, and the version from project().
#
# HEADLOSS_APP_ID: the reverse-DNS name of the desktop entry, the AppStream
#   metadata and the icons, the key of the Windows uninstall entry, and the
#   name under which the running window makes itself known to the installer.
set(HEADLOSS_APP_ID org.pipeheadloss.PipeHeadLoss)
# The name in menus, software centres, Apps & features and the installer.
set(HEADLOSS_DISPLAY_NAME "Pipe Head Loss")
set(HEADLOSS_DISPLAY_NAME_ZH_CN "铸铁管路沿程损失计算")
set(HEADLOSS_PUBLISHER "The Pipe Head Loss developers")
set(HEADLOSS_CONTACT "${HEADLOSS_PUBLISHER} <developers@pipeheadloss.org>")

# The copyright is the licence's: its years and holder, which must be the
# publisher.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE notice REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT notice MATCHES "^Copyright \\(c\\) ([0-9, -]+[0-9]) (.+)$" OR
   NOT CMAKE_MATCH_2 STREQUAL HEADLOSS_PUBLISHER)
  message(FATAL_ERROR "LICENSE's copyright line '${notice}' does not name ${HEADLOSS_PUBLISHER}")
endif()
set(HEADLOSS_COPYRIGHT_YEARS ${CMAKE_MATCH_1})
set(HEADLOSS_COPYRIGHT "Copyright (C) ${HEADLOSS_COPYRIGHT_YEARS} ${HEADLOSS_PUBLISHER}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
