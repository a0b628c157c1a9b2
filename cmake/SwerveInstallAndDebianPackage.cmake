# `cmake --install` of the desktop game, and the Debian package CPack makes
# of the same files (tools/package.sh). Under the prefix:
#   bin/swerve                                 the game (games/swerve in the
#                                              package: CMAKE_INSTALL_BINDIR)
#   share/swerve/img/                          its pictures, which the game finds
#                                              from its own folder (src/platform/desktop/picture_folder.h)
#   share/applications/swerve.desktop          the menu entry
#   share/metainfo/ID.metainfo.xml             what software centres show (AppStream)
#   share/icons/hicolor/NxN/apps/swerve.png    its icon (tools/make-desktop-icons.sh)
#   share/man/man6/swerve.6.gz                 the manual page
#   share/doc/swerve/copyright, changelog.gz   the licence, and the history Debian asks for
# The console build installs nothing: its package is gp2x_package.

set(SWERVE_PACKAGE_MAINTAINER "swerve developers <swerve@example.org>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")
# AppStream wants a reverse domain name: the maintainer's, with the game's name.
set(SWERVE_APPSTREAM_ID "org.example.swerve" CACHE STRING
    "AppStream component ID of the desktop game, a reverse domain name")
# The date of the version in project(): the AppStream release and the manual
# page take this form, Debian's changelog its own.
set(SWERVE_RELEASE_DATE 2026-12-16)
set(SWERVE_RELEASE_CHANGELOG_DATE "Wed, 16 Dec 2026 18:00:00 +0000")
set(SWERVE_ICON_SIZES 16 32 48 64 128 256)
set(SWERVE_INSTALLED_PICTURES "${CMAKE_INSTALL_PREFIX}/${SWERVE_PICTURES_DESTINATION}")
file(RELATIVE_PATH SWERVE_RELATIVE_PICTURES "${CMAKE_INSTALL_FULL_BINDIR}" "${SWERVE_INSTALLED_PICTURES}")
set(data "${PROJECT_SOURCE_DIR}/data")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS swerve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB swerve_pictures CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/img/*.png" "${PROJECT_SOURCE_DIR}/img/*.jpg")
install(FILES ${swerve_pictures} DESTINATION ${SWERVE_PICTURES_DESTINATION})
install(FILES "${data}/swerve.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(metainfo "${CMAKE_CURRENT_BINARY_DIR}/${SWERVE_APPSTREAM_ID}.metainfo.xml")
configure_file("${data}/swerve.metainfo.xml.in" "${metainfo}" @ONLY)
install(FILES "${metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS SWERVE_ICON_SIZES)
    install(FILES "${data}/icons/${size}x${size}/swerve.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page and the changelog carry the version; Debian wants them
# compressed, without a timestamp in the gzip header.
set(compressed "")
foreach(template swerve.6 changelog)
    set(plain "${CMAKE_CURRENT_BINARY_DIR}/debian/${template}")
    configure_file("${data}/${template}.in" "${plain}" @ONLY)
    add_custom_command(OUTPUT "${plain}.gz"
        COMMAND gzip -9nkf "${plain}"
        DEPENDS "${plain}"
        VERBATIM)
    list(APPEND compressed "${plain}.gz")
endforeach()
add_custom_target(swerve_documents ALL DEPENDS ${compressed})
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/swerve.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The Debian package: swerve_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swerve)
set(CPACK_PACKAGE_VENDOR "the swerve developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: steer a ball and dodge a growing crowd")
set(CPACK_PACKAGE_DESCRIPTION "\
swerve is a small arcade game first made for the GP2X handheld. You steer a
ball around a white square and collect the grey targets; each target scores
five points and lets one more bouncing ball into the field. Touch a ball and
the game is over. It plays with the arrow keys in a window.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SWERVE_PACKAGE_MAINTAINER}")
# cmake/SwerveDebianDepends.cmake sets the dependencies when cpack runs,
# from the built game.
set(CPACK_SWERVE_GAME "${PROJECT_BINARY_DIR}/swerve")
set(CPACK_SWERVE_WORK_DIR "${PROJECT_BINARY_DIR}/debian-depends")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/SwerveDebianDepends.cmake")
include(CPack)
