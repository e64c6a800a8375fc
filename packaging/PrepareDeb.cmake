# Run by CPack on the staged files before it makes the .deb: a Debian game lives in
# /usr/games, and fonts Debian already ships are linked from its packages instead of copied
# (the package depends on them). `cmake --install` keeps bin/ and the copies.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${stage}/usr/bin")
  message(FATAL_ERROR "PrepareDeb: no usr/bin in ${stage}")
endif()
file(MAKE_DIRECTORY "${stage}/usr/games")
file(RENAME "${stage}/usr/bin/piecewise" "${stage}/usr/games/piecewise")
file(REMOVE_RECURSE "${stage}/usr/bin")
set(fonts "${stage}/usr/share/piecewise/content/Fonts")
# Relative links, so that they hold in any root the package is unpacked into.
foreach(pair "Comfortaa-Bold.ttf=../../../fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
             "DejaVuSans.ttf=../../../fonts/truetype/dejavu/DejaVuSans.ttf")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 system)
  file(REMOVE "${fonts}/${name}")
  file(CREATE_LINK "${system}" "${fonts}/${name}" SYMBOLIC)
endforeach()
