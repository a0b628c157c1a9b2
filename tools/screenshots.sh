#!/usr/bin/env bash
# Takes the README's screenshots from the real game:
#   docs/screenshots/play.png      a game in play, five targets taken
#   docs/screenshots/gameover.png  the game-over screen
# A test build of the shell plays one game with a fixed seed and a scripted
# player (tools/screenshot_game.cpp) and saves the two frames as they were
# flipped to the screen; here they become 2x nearest-neighbour enlargements,
# every game pixel a 2x2 block. The same code and pictures give the same
# files, so a second run leaves them unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."

out_dir=docs/screenshots
build_dir=build-screenshots

bash tools/install-deps.sh test
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target swerve_screenshot_game -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Run from the source folder, so that the game reads the pictures in img/;
# the best its game ends with is kept in the work folder, not the user's.
XDG_STATE_HOME="$work/state" "$build_dir/tests/swerve_screenshot_game" "$work"

mkdir -p "$out_dir"
for shot in play gameover; do
    convert "$work/$shot.bmp" -filter point -resize 200% \
        -strip -define png:exclude-chunks=date,time PNG24:"$out_dir/$shot.png"
done
echo "wrote $out_dir/play.png and $out_dir/gameover.png"
