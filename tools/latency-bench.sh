#!/usr/bin/env bash
# Measures how long a key press takes to show on the screen: the desktop game
# in a real window under Xvfb, with the mouse idle, with the mouse sweeping
# the window, and with a virtual pad whose stick turns in circles. Installs
# what is missing, builds the benchmark's build of the game (every flip
# logged, bench/flip_log.cpp) and the pad (bench/virtual_pad_preload.cpp) in
# Release, and runs tools/latency_bench.py. The argument is the number of
# presses per case:
#   bash tools/latency-bench.sh [PRESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh bench latency

dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF -DSWERVE_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target swerve_latency_probe swerve_virtual_pad

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
# The game reads img/ from its working directory: the repository's own pictures.
# Its games keep their best in a folder of the benchmark's, not the player's.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
XDG_STATE_HOME=$state xvfb-run -a -s "-screen 0 1280x1024x24" python3 tools/latency_bench.py "$dir/bench/swerve_latency_probe" \
    "$dir/bench/libswerve_virtual_pad.so" "${1:-30}"
