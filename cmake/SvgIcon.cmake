include_guard(GLOBAL)
# Renders the SVG icon at one size into a PNG file at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
function(render_svg_icon svg size png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
                     DEPENDS ${svg} VERBATIM)
endfunction()
