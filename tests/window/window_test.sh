#!/usr/bin/env bash
# Plays the built game in a real X window under Xvfb: real key presses from
# xdotool, screenshots of the window checked at known pixels. The game is a
# test build with a fixed seed, so its first game always starts the same
# way: the player at (66,45), the target at (128,20) and one enemy running
# right along row 166, far from anything the test does.
#   window_test.sh PATH-TO-FIXED-SEED-GAME
# Every wait is for something to show on the screen, with a time limit.
set -euo pipefail

game=$(realpath "$1")
source "$(dirname "$0")/../support/window_helpers.sh"

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    require_tools "xdotool, x11-utils, imagemagick" xdotool xwininfo import convert
    convert -version 2>/dev/null | grep -q ImageMagick || fail "convert is not ImageMagick's (package imagemagick)"

    work=$(mktemp -d /tmp/swerve-window-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    export XDG_STATE_HOME=$work/state # the game keeps its best there
    draw_solid_pictures "$work/img"
    run_on_fresh_display 640x480 "$game" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$2
cd "$work"
shot=$work/shot.png

use_game_environment

"$game" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$(game_window)
xdotool windowfocus --sync "$window"

# The playfield position of the first pixel of a colour in the last
# capture, as "x y", or nothing.
find_colour() {
    convert "$shot" -crop 230x230+85+5 +repage -depth 8 txt:- |
        grep -m 1 "$1" | sed 's/^\([0-9]*\),\([0-9]*\):.*/\1 \2/' || true
}
player() { find_colour '#0000FF'; }
enemy() { find_colour '#FF0000'; }

# Holds once the enemy has moved at least 5 pixels from "$1": at least five
# frames have been played since.
enemy_moved_from() {
    local now x0 x
    now=$(enemy)
    [ -n "$now" ] || return 1
    read -r x0 _ <<<"$1"
    read -r x _ <<<"$now"
    [ $((x > x0 ? x - x0 : x0 - x)) -ge 5 ]
}
player_is() { [ "$(player)" = "$1" ]; }
player_right_of() {
    local x
    read -r x _ <<<"$(player)"
    [ -n "$x" ] && [ "$x" -gt "$1" ]
}

# The first frame: the white playfield from (85,5) to (314,234), the
# background around it, and the player where the seed puts it.
wait_until "the first game shows the player at (66,45)" shows player_is "66 45"
for corner in "85 5" "314 234" "314 5" "85 234"; do
    is_colour $corner '#FFFFFF' || fail "playfield pixel ($corner) is $(pixel $corner), not white"
done
for outside in "84 5" "85 4" "315 234" "314 235"; do
    is_colour $outside '#00FFFF' || fail "border pixel ($outside) is $(pixel $outside), not the background"
done

# Holding the right arrow moves the player right along its row; once it is
# released the player stays put while the game plays on.
xdotool keydown Right
wait_until "holding Right moves the player" shows player_right_of 66
xdotool keyup Right
start=$(enemy)
wait_until "the game plays on after the release" shows enemy_moved_from "$start"
released=$(player)
read -r x y <<<"$released"
[ "$y" = 45 ] || fail "holding Right moved the player vertically: y 45 -> $y"
start=$(enemy)
wait_until "the game plays on" shows enemy_moved_from "$start"
[ "$(player)" = "$released" ] || fail "the player kept moving after Right was released: $released -> $(player)"

# P pauses: the pause sign shows over the middle of the playfield and the
# window stops changing; P again resumes and the game plays on.
playing() { ! paused; }
xdotool key p
wait_until "P shows the pause sign" shows paused
cp "$shot" "$work/paused-1.png"
sleep 0.5
capture
changed=$(convert "$work/paused-1.png" "$shot" -compose difference -composite -format '%[fx:maxima]' info:)
[ "$changed" = 0 ] || fail "the picture changed while paused"
xdotool key p
wait_until "P again resumes" shows playing
start=$(enemy)
wait_until "the game plays on after the pause" shows enemy_moved_from "$start"

# Escape quits; away from the console there is no launcher, so the status is 0.
quit_with_escape $pid
echo "window test passed"
