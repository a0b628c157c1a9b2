#!/usr/bin/env bash
# F12 in the real game, in a real X window under Xvfb, pressed with xdotool:
# the player's HOME and XDG_CONFIG_HOME are the test's own, so the real
# xdg-user-dir names no pictures folder and the pictures go to
# $HOME/Pictures/swerve. On a 1280x1024 desktop the game's window is 3x, so
# each picture is 960x720 in 3x3 blocks. A picture taken in a pause is
# compared with a capture of the window, which shows the same still frame:
# every pixel the same 16-bit screen colour, none more than one step off
# in 8 bits (the window's renderer rounds some greens down by one where
# SDL_GetRGB, whose expansion the picture keeps, does not). Then the game
# must play on and quit on Escape, having said where each picture went.
#   picture_key_test.sh PATH-TO-GAME
# The game is a fixed-seed build whose first game never ends while the
# player is left alone: no game over may come between the presses.
# Every wait is for something to show, with a time limit.
set -euo pipefail

game=$(realpath "$1")
source "$(dirname "$0")/../support/window_helpers.sh"

# ---- Outside Xvfb: tools and folders, then the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    require_tools "xdotool, x11-utils, imagemagick, xdg-user-dirs" \
        xdotool xwininfo import convert compare identify xdg-user-dir
    convert -version 2>/dev/null | grep -q ImageMagick || fail "convert is not ImageMagick's (package imagemagick)"

    work=$(mktemp -d /tmp/swerve-picture-key-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config" "$work/state" "$work/run"
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
    run_on_fresh_display 1280x1024 "$game" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$2
cd "$work/run"
ln -s "$(realpath "$(dirname "$0")/../../img")" img # the game's own pictures
shot=$work/shot.png
pictures=$HOME/Pictures/swerve

use_game_environment
unset SDL12COMPAT_WINDOW_SCALING # the game chooses: 3x on this desktop

"$game" 2>"$work/stderr" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$(game_window)
xdotool windowfocus --sync "$window"
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 960x720 ] || fail "a $size window, not 960x720"

# At 3x: the playfield's corners, and the pause sign in its middle.
playfield_shows() { is_colour 255 15 '#FFFFFF' && is_colour 944 704 '#FFFFFF'; }
paused_at_3x() { is_colour 601 361 '#202030' && is_colour 565 361 '#FFFFFF' && is_colour 637 361 '#FFFFFF'; }
playing() { ! paused_at_3x; }
wait_until "the first frame shows" shows playfield_shows

count_pictures() { find "$pictures" -maxdepth 1 -name 'swerve-*.png' 2>/dev/null | wc -l; }
pictures_are() { [ "$(count_pictures)" -eq "$1" ]; }
newest_picture() { ls -t "$pictures"/swerve-*.png | head -n 1; }

# Whether a picture is 960x720 and every 3x3 block of it is one colour.
in_3x3_blocks() {
    local picture=$1 size blocks
    size=$(identify -format '%wx%h' "$picture")
    [ "$size" = 960x720 ] || fail "$picture is $size, not 960x720"
    blocks=$(convert "$picture" -sample 320x240 -sample 960x720 "$work/blocks.png" &&
        compare -metric AE "$picture" "$work/blocks.png" null: 2>&1 || true)
    [ "$blocks" = 0 ] || fail "$picture is not in 3x3 blocks: $blocks pixels differ"
}

# In play: a picture of a frame the game showed.
xdotool key F12
wait_until "F12 in play saves a picture" pictures_are 1
in_3x3_blocks "$(newest_picture)"

# In a pause the window holds still: the picture and a capture of the
# window must show the same.
xdotool key p
wait_until "P shows the pause sign" shows paused_at_3x
xdotool key F12
wait_until "F12 in a pause saves a picture" pictures_are 2
paused_picture=$(newest_picture)
in_3x3_blocks "$paused_picture"
capture
[ "$(identify -format '%wx%h' "$shot")" = 960x720 ] || fail "the capture is $(identify -format '%wx%h' "$shot")"
quantum=$(convert xc: -format '%[fx:QuantumRange]' info:)
to_screen_colours() {
    convert "$1" -channel R,B -evaluate And $((248 * quantum / 255)) \
        -channel G -evaluate And $((252 * quantum / 255)) +channel "PNG24:$2"
}
to_screen_colours "$paused_picture" "$work/picture-565.png"
to_screen_colours "$shot" "$work/window-565.png"
differing=$(compare -metric AE "$work/picture-565.png" "$work/window-565.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "$differing pixels of the picture are not the window's screen colour"
peak=$(compare -metric PAE "$paused_picture" "$shot" null: 2>&1 || true)
peak=${peak#*(}
peak=${peak%)}
awk -v peak="$peak" 'BEGIN { exit !(peak <= 1 / 255 + 1e-6) }' || fail "a channel is off by $peak of full scale"

# The game plays on after a resume, and Escape still quits cleanly.
xdotool key p
wait_until "P again resumes" shows playing
cp "$shot" "$work/resumed.png"
changed() { [ "$(compare -metric AE "$work/resumed.png" "$shot" null: 2>&1 || true)" != 0 ]; }
wait_until "the game plays on" shows changed
quit_with_escape $pid

# One line for each picture, naming it, and nothing else in the folder.
said=$(sort "$work/stderr")
expected=$(find "$pictures" -mindepth 1 | sed 's/^/swerve: picture saved in /' | sort)
[ "$(find "$pictures" -mindepth 1 | wc -l)" -eq 2 ] ||
    fail "not just the two pictures in $pictures: $(ls -A "$pictures")"
[ "$said" = "$expected" ] || fail "standard error said: $said"
echo "picture key test passed"
