#!/usr/bin/env bash
# Cross-builds the game and every test for 32-bit little-endian ARM and runs
# the tests under qemu-arm: ARMv4T code (the console's ARM920T) from Debian's
# g++-arm-linux-gnueabi, against Debian's armel SDL 1.2.15 and SDL_image.
# This catches what the host cannot: unsigned char, 32-bit long, alignment,
# and the classic SDL 1.2 (the line the console's SDL descends from).
# Then it builds the console configuration (cmake/gp2x.cmake) with the same
# compiler standing in for the console's toolchain, packs the SD card zip,
# checks its layout and starts the packed game from its folder under qemu.
# Debian's armel binaries do not run on the console itself (newer ABI and C
# library): this proves portability, not a console build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh arm

root=$PWD/build-arm
sysroot=$root/sysroot
jobs=$(nproc)
bash tools/arm-sysroot.sh "$root"

# Every object file of ours must be ARMv4T code: nothing newer than the
# console's ARM920T (the executables also carry Debian's ARMv5TE start files).
check_objects_are_armv4t() {
    local count=0 object arch
    while IFS= read -r -d '' object; do
        arch=$(arm-linux-gnueabi-readelf -A "$object" | awk '/Tag_CPU_arch:/ { print $2 }')
        if [ "$arch" != v4T ]; then
            echo "FAIL: $object is built for '${arch:-?}', not v4T" >&2
            return 1
        fi
        count=$((count + 1))
    done < <(find "$1" -name '*.o' -print0)
    [ $count -gt 0 ] || { echo "FAIL: no object files under $1" >&2; return 1; }
    echo "all $count object files are ARMv4T code"
}

echo "== ARM build with the tests"
tests_dir=$root/tests
cmake -S . -B "$tests_dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/debian-armel.cmake" \
    -DSWERVE_ARM_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release
cmake --build "$tests_dir" -j "$jobs"
check_objects_are_armv4t "$tests_dir"

echo "== tests under qemu-arm"
# The tests that start the game as a child process run it through qemu-arm
# too (CMAKE_CROSSCOMPILING_EMULATOR). Some skip themselves here: those that
# end the game with SIGTERM (qemu catches every signal from the start), the
# one that starts it with a standard descriptor closed (qemu opens its own
# files into it first), and those of a pad's buttons (classic SDL's pad
# buttons do nothing).
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ctest --test-dir "$tests_dir" --output-on-failure --no-tests=error -j "$jobs"

echo "== console configuration (cmake/gp2x.cmake), Debian's compiler standing in"
# The stand-in library pack: include/ and lib/ as the console's toolchain
# lays them out. Debian has no static X11 or PulseAudio libraries for SDL's
# own dependencies, so the stand-in links dynamically.
standin=$root/gp2x-standin
mkdir -p "$standin"
ln -sfn "$sysroot/usr/include" "$standin/include"
ln -sfn "$sysroot/usr/lib/arm-linux-gnueabi" "$standin/lib"
console_dir=$root/console
# Quoted for the shell that runs the link: the path may hold a space.
rpath_link=""
for dir in lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi/pulseaudio; do
    rpath_link+=" \"-Wl,-rpath-link,$sysroot/$dir\""
done
cmake -S . -B "$console_dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/gp2x.cmake" \
    -DGP2X_TOOLCHAIN_PREFIX=arm-linux-gnueabi- -DGP2X_SYSROOT="$standin" \
    -DGP2X_STATIC=OFF -DGP2X_SDL_LIBS="-lSDL_image -lSDL" -DCMAKE_EXE_LINKER_FLAGS="$rpath_link"
grep -q '^SWERVE_CONSOLE:BOOL=ON$' "$console_dir/CMakeCache.txt" ||
    { echo "FAIL: the console configuration did not turn on SWERVE_CONSOLE" >&2; exit 1; }
cmake --build "$console_dir" -j "$jobs" --target gp2x_package
check_objects_are_armv4t "$console_dir"

echo "== the SD card zip"
zip=$console_dir/swerve-gp2x.zip
listing=$(cd "$console_dir" && cmake -E tar tf "$zip")
echo "$listing"
expected=(swerve/swerve.gpe swerve/swerve.png)
for picture in img/*.png img/*.jpg; do
    [ -e "$picture" ] && expected+=("swerve/$picture")
done
for entry in "${expected[@]}"; do
    grep -qx "$entry" <<<"$listing" || { echo "FAIL: $entry is not in $zip" >&2; exit 1; }
done
while IFS= read -r entry; do
    case " swerve/ swerve/img/ ${expected[*]} " in
        *" $entry "*) ;;
        *) echo "FAIL: $zip holds $entry, which is not part of the game" >&2; exit 1 ;;
    esac
done <<<"$listing"

# Started as the console's menu starts it: from its own folder. The console
# build ignores quit requests, so the terminate signal (which SDL turns into
# one) must leave it running until it is killed. --foreground: timeout kills
# only the game, not its own process group with itself in it, which would
# make bash print a "Killed" line here that reads like a failure.
sd=$console_dir/sd-card
rm -rf "$sd"
mkdir -p "$sd"
(cd "$sd" && cmake -E tar xf "$zip")
[ -x "$sd/swerve/swerve.gpe" ] || { echo "FAIL: swerve.gpe is not executable after unzipping" >&2; exit 1; }
# The menu draws the icon's top-left 20x15 pixels: it must be at least that big.
read -r width height < <(od -An -tu1 -j16 -N8 "$sd/swerve/swerve.png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
if [ "$(head -c 8 "$sd/swerve/swerve.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ] ||
    [ "$width" -lt 20 ] || [ "$height" -lt 15 ]; then
    echo "FAIL: swerve.png is not a PNG of at least 20x15 pixels" >&2
    exit 1
fi
echo "swerve.png is a ${width}x${height} PNG"
status=0
(cd "$sd/swerve" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout --foreground -k 3 6 qemu-arm -cpu arm926 -L "$sysroot" ./swerve.gpe) || status=$?
if [ $status -ne 137 ]; then
    echo "FAIL: swerve.gpe should run until killed, but ended with status $status" >&2
    exit 1
fi
echo "swerve.gpe ran from its folder and ignored the quit request until killed"
echo "ARM leg: passed"
