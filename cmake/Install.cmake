# The installed tree runs as the build tree does: the host and the module stand in one
# program folder with its defaults (System/, Help/, Samples/) beside them, bin/ holds a link
# to the host and share/applications/ its menu entry. CPack makes a Debian package of that
# tree.
include(GNUInstallDirs)
set(NORVIK_PROGRAM_FOLDER ${CMAKE_INSTALL_LIBDIR}/orvanta)

install(TARGETS orvanta-host RUNTIME DESTINATION ${NORVIK_PROGRAM_FOLDER})
install(TARGETS Norvik LIBRARY DESTINATION ${NORVIK_PROGRAM_FOLDER})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${NORVIK_PROGRAM_FOLDER})
# The desktop's menu entry.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/orvanta-host.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The host finds its module beside its real path, so a link in bin/ serves.
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${NORVIK_PROGRAM_FOLDER}/orvanta-host
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/orvanta-host\" SYMBOLIC)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvik)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Norvik")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Source-text editor module with a stand-in host application")
set(CPACK_PACKAGE_CONTACT "Norvik developers <norvik@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_STRIP_FILES ON)
# The shared libraries that the binaries need, as the packages that hold them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
