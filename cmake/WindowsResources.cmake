include_guard(GLOBAL)
# What makes an .exe a Windows program beyond its code: the version
# information that Explorer shows, the application manifest, and for the
# window its icons. The data lives in data/windows/; here it is filled in.
include(${CMAKE_CURRENT_LIST_DIR}/SvgIcon.cmake)

# The icons of the window, from the drawings the other platforms use:
#   MAINICON - the window's own 32 x 32 image in 16 colours (ui/mainicon.xpm);
#   APPICON  - every size Explorer and the Start menu ask for, from the SVG.
# Sets HEADLOSS_MAIN_ICON and HEADLOSS_APP_ICON to the .ico files.
function(add_windows_icons)
  find_program(ICOTOOL icotool REQUIRED)
  # Debian's own Python, which has Pillow (python3-pil), to read the XPM.
  find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
  file(MAKE_DIRECTORY ${dir})

  set(svg ${PROJECT_SOURCE_DIR}/data/pipe-head-loss.svg)
  set(pngs)
  set(images)
  foreach(size 16 24 32 48 64 256)
    set(png ${dir}/${size}.png)
    render_svg_icon(${svg} ${size} ${png})
    list(APPEND pngs ${png})
    # Windows takes the largest size as PNG, the others as bitmaps.
    if(size EQUAL 256)
      list(APPEND images --raw=${png})
    else()
      list(APPEND images ${png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${dir}/app.ico
                     COMMAND ${ICOTOOL} --create --output=${dir}/app.ico ${images}
                     DEPENDS ${pngs} VERBATIM)

  set(xpm ${PROJECT_SOURCE_DIR}/ui/mainicon.xpm)
  add_custom_command(
    OUTPUT ${dir}/main.ico
    COMMAND ${SYSTEM_PYTHON3} -c
            "import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])"
            ${xpm} ${dir}/main.png
    COMMAND ${ICOTOOL} --create --bit-depth=4 --output=${dir}/main.ico ${dir}/main.png
    DEPENDS ${xpm} VERBATIM)
  set(HEADLOSS_MAIN_ICON ${dir}/main.ico PARENT_SCOPE)
  set(HEADLOSS_APP_ICON ${dir}/app.ico PARENT_SCOPE)
endfunction()

# Gives an .exe its resources: the names, publisher, copyright and version of
# Identity.cmake and project(). DESCRIPTION is what Explorer shows as its
# description; WINDOW adds the icons, and sets the target's property
# HEADLOSS_APP_ICON to the .ico file of every size.
function(add_windows_resources target)
  cmake_parse_arguments(ARG "WINDOW" "DESCRIPTION" "" ${ARGN})
  set(HEADLOSS_RC_PROGRAM ${target})
  set(HEADLOSS_RC_DESCRIPTION ${ARG_DESCRIPTION})
  set(HEADLOSS_RC_WINDOW 0)
  if(ARG_WINDOW)
    set(HEADLOSS_RC_WINDOW 1)
    add_windows_icons()
    set(HEADLOSS_RC_MAIN_ICON ${HEADLOSS_MAIN_ICON})
    set(HEADLOSS_RC_APP_ICON ${HEADLOSS_APP_ICON})
    # For the installation, which shows it in Apps & features.
    set_target_properties(${target} PROPERTIES HEADLOSS_APP_ICON ${HEADLOSS_APP_ICON})
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(HEADLOSS_RC_MANIFEST ${dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.manifest.in ${HEADLOSS_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in ${dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  if(ARG_WINDOW)
    set_source_files_properties(${dir}/${target}.rc PROPERTIES
                                OBJECT_DEPENDS "${HEADLOSS_MAIN_ICON};${HEADLOSS_APP_ICON}")
  endif()
endfunction()
