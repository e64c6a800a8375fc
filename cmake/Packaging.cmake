# Where `cmake --install` puts the game, and the .deb CPack makes of it:
#   bin/piecewise, share/piecewise/content/ (the game finds it beside its executable),
#   share/applications/piecewise.desktop, share/icons/hicolor/96x96/apps/piecewise.png.
include(GNUInstallDirs)
install(TARGETS piecewise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The voxel sources are the content tool's input, not the game's.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/piecewise/content
        PATTERN "sources" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/piecewise.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/content/UI/coin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/96x96/apps RENAME piecewise.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piecewise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Piecewise, a 3D slide puzzle")
set(CPACK_PACKAGE_CONTACT "Piecewise developers <piecewise@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The run-time libraries are found from the executable's own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws through OpenGL, which the libraries above load at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
