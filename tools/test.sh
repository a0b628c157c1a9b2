#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain
# build, and one under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test

jobs=$(nproc)
for variant in plain sanitize; do
    dir=build-test-$variant
    sanitize=OFF
    [ $variant = sanitize ] && sanitize=ON
    echo "== $variant build"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DSWERVE_SANITIZE=$sanitize
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
