#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window at the
# largest whole scale that leaves a quarter of the desktop free, unless
# SDL12COMPAT_WINDOW_SCALING says otherwise (the game chooses, as it does
# when installed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF
cmake --build build -j "$(nproc)"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "swerve is built (build/swerve), but there is no display to show it on:" >&2
    echo "run this from a graphical desktop session." >&2
    exit 1
fi
# The game reads its pictures from img/ under the working directory.
exec ./build/swerve
