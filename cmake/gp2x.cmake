# Toolchain file for the GP2X console (ARM920T, Linux 2.4), for a GP2X cross
# toolchain such as Open2x's (GCC 4.1.1, glibc 2.3.6) with its library pack
# (SDL 1.2, SDL_image, libpng, libjpeg, zlib).
#   cmake -S . -B build-gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake
#   cmake --build build-gp2x --target gp2x_package
# It turns on the console build (SWERVE_CONSOLE: no keyboard mapping, quit
# requests ignored, no window title), leaves the tests out (GoogleTest needs
# C++11) and links statically, as the console's homebrew is linked.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(GP2X_TOOLCHAIN_PREFIX "/opt/open2x/gcc-4.1.1-glibc-2.3.6/bin/arm-open2x-linux-" CACHE STRING
    "Path and prefix of the cross tools: PREFIXgcc, PREFIXg++, PREFIXstrip")
set(GP2X_SYSROOT "/opt/open2x/gcc-4.1.1-glibc-2.3.6" CACHE PATH
    "Where the library pack's include/ (with include/SDL) and lib/ are")
set(GP2X_SDL_LIBS "-lSDL_image -lpng12 -ljpeg -lz -lSDL -lpthread -lm -ldl" CACHE STRING
    "Libraries that SDL_image and SDL need, in link order")
option(GP2X_STATIC "Link the executable statically" ON)
# try_compile projects read this file again: hand them the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
    GP2X_TOOLCHAIN_PREFIX GP2X_SYSROOT GP2X_SDL_LIBS GP2X_STATIC)

# Say what is missing before CMake tries the compiler, which would only call
# it "not a full path to an existing compiler tool". A prefix without a
# folder names tools on the PATH.
get_property(_gp2x_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _gp2x_in_try_compile)
    set(_gp2x_compiler "${GP2X_TOOLCHAIN_PREFIX}g++")
    if(_gp2x_compiler MATCHES "/")
        set(_gp2x_compiler_found FALSE)
        if(EXISTS "${_gp2x_compiler}" AND NOT IS_DIRECTORY "${_gp2x_compiler}")
            set(_gp2x_compiler_found TRUE)
        endif()
    else()
        find_program(_gp2x_compiler_on_path "${_gp2x_compiler}")
        set(_gp2x_compiler_found "${_gp2x_compiler_on_path}")
        unset(_gp2x_compiler_on_path CACHE)
    endif()
    if(NOT _gp2x_compiler_found)
        message(FATAL_ERROR "No GP2X cross compiler: looked for ${_gp2x_compiler}"
            " (GP2X_TOOLCHAIN_PREFIX followed by g++). Install a GP2X toolchain such"
            " as Open2x's, or point GP2X_TOOLCHAIN_PREFIX at the one you have, path"
            " and name prefix: -DGP2X_TOOLCHAIN_PREFIX=/its/bin/arm-open2x-linux-")
    endif()

    # The library pack: without it pkg-config would still "find" SDL through
    # the description written below, and the build would stop at SDL.h.
    set(_gp2x_library_suffixes .a)
    if(NOT GP2X_STATIC)
        list(APPEND _gp2x_library_suffixes .so)
    endif()
    set(_gp2x_missing "")
    foreach(_gp2x_header SDL.h SDL_image.h)
        if(NOT EXISTS "${GP2X_SYSROOT}/include/SDL/${_gp2x_header}")
            list(APPEND _gp2x_missing "${GP2X_SYSROOT}/include/SDL/${_gp2x_header}")
        endif()
    endforeach()
    foreach(_gp2x_library SDL SDL_image)
        set(_gp2x_library_found FALSE)
        set(_gp2x_names "")
        foreach(_gp2x_suffix ${_gp2x_library_suffixes})
            set(_gp2x_file "${GP2X_SYSROOT}/lib/lib${_gp2x_library}${_gp2x_suffix}")
            list(APPEND _gp2x_names "${_gp2x_file}")
            if(EXISTS "${_gp2x_file}")
                set(_gp2x_library_found TRUE)
            endif()
        endforeach()
        if(NOT _gp2x_library_found)
            string(REPLACE ";" " or " _gp2x_names "${_gp2x_names}")
            list(APPEND _gp2x_missing "${_gp2x_names}")
        endif()
    endforeach()
    if(_gp2x_missing)
        string(REPLACE ";" "\n  " _gp2x_missing "${_gp2x_missing}")
        message(FATAL_ERROR "No GP2X library pack (SDL 1.2, SDL_image) in ${GP2X_SYSROOT}:"
            " looked for\n  ${_gp2x_missing}\n"
            "Install the toolchain's library pack, or point GP2X_SYSROOT at the folder"
            " that holds its include/SDL and lib/: -DGP2X_SYSROOT=/path/to/it")
    endif()
endif()

set(CMAKE_C_COMPILER "${GP2X_TOOLCHAIN_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${GP2X_TOOLCHAIN_PREFIX}g++")
set(CMAKE_C_FLAGS_INIT "-march=armv4t -mtune=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -mtune=arm920t")
if(GP2X_STATIC)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
    # CMake sets the library suffixes after this file: set them again later.
    set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/gp2x-static-libraries.cmake")
endif()

set(CMAKE_FIND_ROOT_PATH "${GP2X_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build finds SDL through pkg-config, which a library pack may not
# describe (or describe for dynamic linking). Describe it here instead, and
# let pkg-config read nothing else. (try_compile reads this file too, in a
# scratch folder: the environment is the process's, so leave it alone then.)
if(NOT _gp2x_in_try_compile)
    set(_gp2x_pc "${CMAKE_BINARY_DIR}/gp2x-pkgconfig")
    file(WRITE "${_gp2x_pc}/sdl.pc"
"Name: sdl
Description: SDL 1.2 of the GP2X toolchain
Version: 1.2
Cflags: \"-I${GP2X_SYSROOT}/include/SDL\" \"-I${GP2X_SYSROOT}/include\" -D_GNU_SOURCE=1 -D_REENTRANT
Libs: \"-L${GP2X_SYSROOT}/lib\" ${GP2X_SDL_LIBS}
")
    file(WRITE "${_gp2x_pc}/SDL_image.pc"
"Name: SDL_image
Description: SDL_image 1.2 of the GP2X toolchain (linked by sdl.pc)
Version: 1.2
Requires: sdl
")
    set(ENV{PKG_CONFIG_LIBDIR} "${_gp2x_pc}")
    unset(ENV{PKG_CONFIG_PATH})
    unset(ENV{PKG_CONFIG_SYSROOT_DIR})
endif()

# Options of the project, as the console needs them; -D still overrides.
set(SWERVE_CONSOLE ON CACHE BOOL "Console build: buttons only, no keyboard mapping, no window title")
set(SWERVE_TESTS OFF CACHE BOOL "Build the tests")
set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
