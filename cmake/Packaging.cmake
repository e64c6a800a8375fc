# Where `cmake --install` puts the game, and the .deb CPack makes of it:
#   bin/piecewise, share/piecewise/content/ (the game finds it beside its executable),
#   share/applications/piecewise.desktop, share/icons/hicolor/96x96/apps/piecewise.png,
#   share/man/man6/piecewise.6.gz, share/doc/piecewise/{copyright,changelog.gz}.
# The .deb moves the executable to /usr/games and links the fonts Debian already ships
# (packaging/PrepareDeb.cmake).
include(GNUInstallDirs)
set(PW_PACKAGE_CONTACT "Piecewise developers <developers@piecewise.invalid>"
    CACHE STRING "The package's maintainer")
install(TARGETS piecewise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The voxel sources are the content tool's input, not the game's.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/piecewise/content
        PATTERN "sources" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/piecewise.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/content/UI/coin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/96x96/apps RENAME piecewise.png)

# Compressed as Debian wants them (gzip -9n: no name or time inside, so the bytes are stable).
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(packed ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packed})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/piecewise.6
             ${packaging}/changelog ${packaging}/copyright.in)
foreach(file piecewise.6 changelog)
  execute_process(COMMAND gzip -9n -c ${packaging}/${file} OUTPUT_FILE ${packed}/${file}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${packed}/piecewise.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The copyright file: the game's own terms, then each font's licence as shipped beside it.
configure_file(${packaging}/copyright.in ${packed}/copyright @ONLY)
foreach(font Comfortaa DejaVuSans)
  set(licence ${CMAKE_SOURCE_DIR}/content/Fonts/${font}-LICENSE.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence})
  file(READ ${licence} text)
  # Leave out the licence file's own header paragraph; its "Files: *" means the font.
  string(FIND "${text}" "\n\nFiles:" body)
  string(SUBSTRING "${text}" ${body} -1 text)
  string(REPLACE "\nFiles: *\n" "\nFiles: content/Fonts/${font}*\n" text "${text}")
  # Debian's own packaging of the font is not part of this package.
  string(FIND "${text}" "\n\nFiles: debian/" packagingStanza)
  if(packagingStanza GREATER 0)
    string(SUBSTRING "${text}" 0 ${packagingStanza} text)
    string(APPEND text "\n")
  endif()
  file(APPEND ${packed}/copyright "${text}")
endforeach()
install(FILES ${packed}/copyright ${packed}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/piecewise)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piecewise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D slide puzzle of voxel objects cut into parts")
# CPack puts the summary first and indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each level shows a small voxel object cut into rectangular parts standing on a
board of columns and rows. The parts start scrambled; the player drags them
along their rows and columns until every part is home, and the object
reassembles, rises and spins before the next level opens.")
set(CPACK_PACKAGE_CONTACT "${PW_PACKAGE_CONTACT}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/PrepareDeb.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The run-time libraries are found from the executable's own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts come from Debian's own packages (the same files, linked from the content).
# libcurl is opened at run time, not linked, so the links above cannot name it: its package is
# given here, at the version the linked build required (curl_easy_header).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core, libcurl4 (>= 7.83.0)")
# The window draws through OpenGL, which the libraries above load at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
