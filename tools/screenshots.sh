#!/usr/bin/env bash
# Takes the README's screenshots from the real game:
#   docs/screenshots/play.png      a game in play, five targets taken
#   docs/screenshots/gameover.png  the game-over screen
#   docs/screenshots/clip.gif      the game's last 6 s before the hit, every
#                                  second frame at 20 ms, then the game-over
#                                  screen for 2 s, looping
# A test build of the shell plays one game with a fixed seed and a scripted
# player (tools/screenshot_game.cpp) and saves the two frames as they were
# flipped to the screen; here they become 2x nearest-neighbour enlargements,
# every game pixel a 2x2 block. The same code and pictures give the same
# files, so a second run leaves them unchanged; tests/docs/screenshots_test.sh
# checks that the committed ones are what the code makes. For it, two
# settings: SCREENSHOTS_OUT, another folder to write to, and SCREENSHOT_GAME,
# a built swerve_screenshot_game to run (nothing is installed or built then).
set -euo pipefail
cd "$(dirname "$0")/.."

out_dir=${SCREENSHOTS_OUT:-docs/screenshots}
game=${SCREENSHOT_GAME:-}
if [ -z "$game" ]; then
    build_dir=build-screenshots
    bash tools/install-deps.sh test
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" --target swerve_screenshot_game -j "$(nproc)"
    game=$build_dir/tests/swerve_screenshot_game
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Run from the source folder, so that the game reads the pictures in img/;
# the best its game ends with is kept in the work folder, not the user's.
XDG_STATE_HOME="$work/state" "$game" "$work"

mkdir -p "$out_dir"
for shot in play gameover; do
    convert "$work/$shot.bmp" -filter point -resize 200% \
        -strip -define png:exclude-chunks=date,time PNG24:"$out_dir/$shot.png"
done
# The clip at 2x too; each frame keeps only what changed (ImageMagick's
# layer optimisation), and its colours are the frames' own, but for the
# background's JPEG shades, which a GIF's 256 colours round.
convert -delay 2 "$work"/clip-*.bmp -delay 200 "$work/gameover.bmp" -loop 0 -filter point -resize 200% \
    -layers Optimize "$out_dir/clip.gif"
echo "wrote $out_dir/play.png, $out_dir/gameover.png and $out_dir/clip.gif ($(du -b "$out_dir/clip.gif" | cut -f1) bytes)"
