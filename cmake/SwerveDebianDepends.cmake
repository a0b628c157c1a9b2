# Read by cpack: the Debian package's Depends, from the built game.
# dpkg-shlibdeps names the C library and SDL_image with the versions the game
# needs, and SDL 1.2 by the package that holds it on this machine. That one
# becomes sdl12-compat alone, whichever it was: the window's scale, the pads'
# layout and sharp full screen are sdl12-compat's, and apt meets a choice of
# the two with classic SDL, which SDL_image's dependency on libsdl1.2debian
# has pulled in first. libsdl1.2-compat-shim provides libsdl1.2debian (and
# replaces it), so SDL_image is content with it.

if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(SWERVE_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT SWERVE_DPKG_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing (Debian's dpkg-dev package)")
    endif()
    # dpkg-shlibdeps wants a debian/control beside it; an empty one does.
    file(MAKE_DIRECTORY "${CPACK_SWERVE_WORK_DIR}/debian")
    file(WRITE "${CPACK_SWERVE_WORK_DIR}/debian/control" "")
    execute_process(COMMAND "${SWERVE_DPKG_SHLIBDEPS}" -O "-e${CPACK_SWERVE_GAME}"
                    WORKING_DIRECTORY "${CPACK_SWERVE_WORK_DIR}"
                    OUTPUT_VARIABLE found ERROR_VARIABLE problems RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
        message(FATAL_ERROR "dpkg-shlibdeps failed on ${CPACK_SWERVE_GAME}: ${problems}")
    endif()
    string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
    set(sdl "libsdl1.2-compat-shim (>= 1.2.60)")
    string(REGEX REPLACE "libsdl1\\.2(-compat-shim|debian)( \\([^)]*\\))?" "${sdl}" depends "${found}")
    if(depends STREQUAL found OR NOT depends MATCHES "libsdl-image1\\.2")
        message(FATAL_ERROR "no SDL 1.2 or SDL_image among the game's dependencies: ${found}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
endif()
