# Toolchain file: 32-bit little-endian ARM with Debian's cross compiler
# (g++-arm-linux-gnueabi) against an armel sysroot laid out by
# tools/arm-sysroot.sh, code generated for the console's ARM920T.
# Programs and tests run under qemu-arm, so ctest and gtest_discover_tests
# work as on the host. Debian's armel C library needs ARMv5TE and a newer
# kernel than the console's: this build proves portability, it does not
# make binaries for the console (cmake/gp2x.cmake does that).
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/debian-armel.cmake \
#         -DSWERVE_ARM_SYSROOT=$PWD/build-arm/sysroot

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(SWERVE_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm/sysroot" CACHE PATH
    "armel sysroot with SDL 1.2, SDL_image and GoogleTest (tools/arm-sysroot.sh)")
set(SWERVE_ARM_TRIPLET arm-linux-gnueabi CACHE STRING "Prefix of Debian's ARM cross tools")
# The oldest CPU qemu offers that runs Debian's armel libraries (ARMv5TE).
set(SWERVE_ARM_QEMU_CPU arm926 CACHE STRING "CPU that qemu-arm emulates")
# try_compile projects read this file again: hand them the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SWERVE_ARM_SYSROOT SWERVE_ARM_TRIPLET SWERVE_ARM_QEMU_CPU)
get_filename_component(_swerve_sysroot "${SWERVE_ARM_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${_swerve_sysroot}/usr/include/SDL/SDL.h")
    message(FATAL_ERROR "No armel sysroot at ${_swerve_sysroot}: run tools/arm-sysroot.sh first")
endif()

set(CMAKE_C_COMPILER ${SWERVE_ARM_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SWERVE_ARM_TRIPLET}-g++)
set(CMAKE_C_FLAGS_INIT "-march=armv4t -mtune=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -mtune=arm920t")

# The compiler keeps its own C library; SDL, SDL_image and GoogleTest come
# from the sysroot. The sysroot has no C library headers, so adding its
# include folder cannot shadow the compiler's.
set(CMAKE_FIND_ROOT_PATH "${_swerve_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# tools/arm-sysroot.sh has put the sysroot in front of the pkg-config files'
# folders already.
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
set(ENV{PKG_CONFIG_LIBDIR}
    "${_swerve_sysroot}/usr/lib/${SWERVE_ARM_TRIPLET}/pkgconfig:${_swerve_sysroot}/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# SDL's own dependencies (sound, X11, ...) are found at link time here.
# Each flag is quoted for the shell that runs the link, so that a sysroot
# path with a space in it stays one argument.
set(_swerve_link "")
foreach(dir lib/${SWERVE_ARM_TRIPLET} usr/lib/${SWERVE_ARM_TRIPLET} usr/lib/${SWERVE_ARM_TRIPLET}/pulseaudio)
    string(APPEND _swerve_link " \"-Wl,-rpath-link,${_swerve_sysroot}/${dir}\"")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_swerve_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_swerve_link}")

find_program(SWERVE_QEMU_ARM qemu-arm)
if(SWERVE_QEMU_ARM)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${SWERVE_QEMU_ARM};-cpu;${SWERVE_ARM_QEMU_CPU};-L;${_swerve_sysroot}")
endif()
