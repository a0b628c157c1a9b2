#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a
# plain build, one under AddressSanitizer and UBSan, and the console build's
# configuration (SWERVE_CONSOLE: the console's buttons only), natively.
# Then the Debian package is built, installed, played and removed again
# (tools/test-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test

jobs=$(nproc)
for variant in plain sanitize console; do
    dir=build-test-$variant
    options=(-DCMAKE_BUILD_TYPE=Debug)
    [ $variant = sanitize ] && options+=(-DSWERVE_SANITIZE=ON)
    [ $variant = console ] && options+=(-DSWERVE_CONSOLE=ON)
    echo "== $variant build"
    cmake -S . -B "$dir" "${options[@]}"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
done
echo "== Debian package"
bash tools/test-package.sh

echo "== browser build"
bash tools/test-web.sh
