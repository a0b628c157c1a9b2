#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those still missing.
#   install-deps.sh play   what building and playing need
#   install-deps.sh test   that, plus the test tools
#   install-deps.sh bench  what building and playing need, plus Google
#                          Benchmark and valgrind for tools/bench.sh
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev)
if [ "${1:-play}" = test ]; then
    packages+=(libgtest-dev xvfb xdotool x11-utils imagemagick)
fi
if [ "${1:-play}" = bench ]; then
    packages+=(libbenchmark-dev valgrind)
fi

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
DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
