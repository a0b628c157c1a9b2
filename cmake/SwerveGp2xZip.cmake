# The SD card package: one folder as the console's menu expects it, zipped.
#   swerve/swerve.gpe   the game (the menu changes into swerve/ and runs it)
#   swerve/swerve.png   the menu's icon: it shows the top-left 20x15 pixels
#   swerve/img/         the pictures, read from img/ under the working folder
# `cmake --build BUILD --target gp2x_package` writes BUILD/swerve-gp2x.zip.
# Included by the console's build (SWERVE_CONSOLE), after the game's
# executable target is defined.

set(SWERVE_PACKAGE_ICON "${PROJECT_SOURCE_DIR}/data/icons/gp2x/swerve.png")

function(swerve_add_package game)
    set(stage "${CMAKE_BINARY_DIR}/gp2x-package")
    set(folder "${stage}/swerve")
    set(zip "${CMAKE_BINARY_DIR}/swerve-gp2x.zip")
    file(GLOB pictures CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/img/*.png" "${PROJECT_SOURCE_DIR}/img/*.jpg")

    # The console has little room: ship the executable without symbols.
    set(strip_step "")
    if(CMAKE_STRIP)
        set(strip_step COMMAND "${CMAKE_STRIP}" "${folder}/swerve.gpe")
    endif()
    set(copy_pictures "")
    if(pictures)
        set(copy_pictures COMMAND "${CMAKE_COMMAND}" -E copy ${pictures} "${folder}/img/")
    endif()

    add_custom_command(OUTPUT "${zip}"
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${stage}" "${zip}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}/img"
        COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${game}>" "${folder}/swerve.gpe"
        ${strip_step}
        COMMAND "${CMAKE_COMMAND}" -E copy "${SWERVE_PACKAGE_ICON}" "${folder}/swerve.png"
        ${copy_pictures}
        COMMAND "${CMAKE_COMMAND}" -E chdir "${stage}"
            "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip swerve
        DEPENDS ${game} "${SWERVE_PACKAGE_ICON}" ${pictures}
        COMMENT "Packing ${zip} for the console's SD card"
        VERBATIM)
    add_custom_target(gp2x_package DEPENDS "${zip}")
endfunction()

if(TARGET swerve)
    swerve_add_package(swerve)
else()
    message(STATUS "No gp2x_package target: the game executable 'swerve' is not defined")
endif()
