#!/usr/bin/env bash
# The README's screenshots and clip (docs/screenshots/play.png, gameover.png,
# clip.gif) are what the code makes today, byte for byte: tools/screenshots.sh
# run with the test build's swerve_screenshot_game into a folder of its own.
# A change to the rules or the drawing fails here until they are made again
# (bash tools/screenshots.sh).
#   screenshots_test.sh SOURCE-DIR SCREENSHOT-GAME
set -euo pipefail
source=$1 game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
SCREENSHOTS_OUT=$work SCREENSHOT_GAME=$game bash tools/screenshots.sh >/dev/null
status=0
for file in play.png gameover.png clip.gif; do
    if ! cmp -s "$work/$file" "docs/screenshots/$file"; then
        echo "FAIL: docs/screenshots/$file is not what the code makes now; make it again with bash tools/screenshots.sh" >&2
        status=1
    fi
done
[ $status -ne 0 ] || echo "screenshots_test: play.png, gameover.png and clip.gif are what the code makes"
exit $status
