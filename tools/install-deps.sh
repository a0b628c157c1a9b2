#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those still missing. The
# one place the project installs anything; scripts name what they need:
#   install-deps.sh play   what building and playing need (the default)
#   install-deps.sh test   that, plus the test tools
#   install-deps.sh bench  that, plus Google Benchmark and valgrind
#   install-deps.sh arm    the ARM cross compiler and qemu-arm
#   install-deps.sh package  what building the Debian package needs
#   install-deps.sh web    Emscripten and npm, for the browser build
#   install-deps.sh browser  Chromium, Firefox ESR, WebKitGTK's WebDriver
#                          and MiniBrowser (with Xvfb and D-Bus's session
#                          runner, as MiniBrowser has no headless mode) and
#                          npm, for the browser tests and tools/web-bench.sh
#   install-deps.sh latency  Xvfb and xdotool (with its XTest library) for
#                          tools/latency-bench.sh
# Several may be given at once.
set -euo pipefail

# libpng-dev: the desktop game writes its pictures of the screen with libpng.
packages=(g++ cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev libpng-dev)
for group in "${@:-play}"; do
    case $group in
        play) ;;
        # openbox: a window manager, so that a window test can minimise
        # and restore the game's window.
        # xdg-user-dirs: the real xdg-user-dir, which F12's pictures ask.
        # python3: the check that the help of the keys agrees with their table.
        test) packages+=(libgtest-dev xvfb xauth xdotool x11-utils imagemagick openbox xdg-user-dirs python3)
            # tools/test-package.sh: the package, lintian, the menu entry,
            # the AppStream metadata, the manual page
            packages+=(dpkg-dev git lintian desktop-file-utils appstream man-db debootstrap) ;;
        package) packages+=(dpkg-dev git) ;;
        bench) packages+=(libbenchmark-dev valgrind) ;;
        arm) packages+=(g++-arm-linux-gnueabi qemu-user) ;;
        # npm installs the site's gifenc from web/npm's lock file.
        web) packages+=(emscripten)
            command -v npm >/dev/null || packages+=(npm) ;;
        # A node from elsewhere (NodeSource's) brings its own npm, which
        # conflicts with Debian's.
        browser) packages+=(chromium firefox-esr webkit2gtk-driver xvfb dbus-daemon)
            command -v npm >/dev/null || packages+=(npm) ;;
        latency) packages+=(xvfb xdotool libxtst6 python3) ;;
        *) echo "install-deps.sh: no such group: $group" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
"${run_as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
