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

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    missing=()
    for tool in xvfb-run xdotool xwininfo import convert; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "missing ${missing[*]} (Debian packages xvfb, xdotool, x11-utils, imagemagick; tools/test.sh installs them)"
    convert -version 2>/dev/null | grep -q ImageMagick || fail "convert is not ImageMagick's (package imagemagick)"

    work=$(mktemp -d /tmp/swerve-window-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/img"
    # Solid pictures in colours that stay exact on a 16-bit screen.
    solid() { convert -size "$2" "xc:$3" "PNG24:$work/img/$1"; }
    solid fons.jpg 320x240 '#00FFFF'
    solid gameover.jpg 320x240 '#FF00FF'
    solid bola.png 10x10 '#0000FF'
    solid boles.png 8x8 '#FF0000'
    for digit in 0 1 2 3 4 5 6 7 8 9; do solid "$digit.png" 15x30 '#000000'; done

    SWERVE_WINDOW_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 640x480x24" \
        bash "$0" "$game" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$2
cd "$work"
shot=$work/shot.png

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=1
export ASAN_OPTIONS=detect_leaks=0 # the game leaves its pictures to the end of the process

"$game" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --name '^swerve$' | head -n 1) || fail "no window named swerve"
xdotool windowfocus --sync "$window"

capture() { import -window "$window" "$shot"; }

# The colour of one pixel of the last capture, as #RRGGBB.
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# The playfield position of the first pixel of a colour in the last
# capture, as "x y", or nothing.
find_colour() {
    convert "$shot" -crop 230x230+85+5 +repage -depth 8 txt:- |
        grep -m 1 "$1" | sed 's/^\([0-9]*\),\([0-9]*\):.*/\1 \2/' || true
}
player() { find_colour '#0000FF'; }
enemy() { find_colour '#FF0000'; }

# Whether a pixel is the given #RRGGBB colour, give or take the rounding of
# the 16-bit screen's conversion to the window's 24 bits.
is_colour() {
    local seen want channel
    seen=$(pixel "$1" "$2")
    want=$3
    for channel in 1 3 5; do
        local a=$((16#${seen:$channel:2})) b=$((16#${want:$channel:2}))
        [ $((a > b ? a - b : b - a)) -le 8 ] || return 1
    done
}

# Captures until the condition (a command) holds, for at most 20 s.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until capture && "$@"; do
        [ $SECONDS -lt $deadline ] || fail "gave up waiting until $what"
    done
}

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
wait_for "the first game shows the player at (66,45)" player_is "66 45"
for corner in "85 5" "314 234" "314 5" "85 234"; do
    is_colour $corner '#FFFFFF' || fail "playfield pixel ($corner) is $(pixel $corner), not white"
done
for outside in "84 5" "85 4" "315 234" "314 235"; do
    is_colour $outside '#00FFFF' || fail "border pixel ($outside) is $(pixel $outside), not the background"
done

# Holding the right arrow moves the player right along its row; once it is
# released the player stays put while the game plays on.
xdotool keydown Right
wait_for "holding Right moves the player" player_right_of 66
xdotool keyup Right
start=$(enemy)
wait_for "the game plays on after the release" enemy_moved_from "$start"
released=$(player)
read -r x y <<<"$released"
[ "$y" = 45 ] || fail "holding Right moved the player vertically: y 45 -> $y"
start=$(enemy)
wait_for "the game plays on" enemy_moved_from "$start"
[ "$(player)" = "$released" ] || fail "the player kept moving after Right was released: $released -> $(player)"

# P pauses: the pause sign shows over the middle of the playfield and the
# window stops changing; P again resumes and the game plays on.
paused() { is_colour 200 120 '#202030' && is_colour 188 120 '#FFFFFF' && is_colour 212 120 '#FFFFFF'; }
playing() { ! paused; }
xdotool key p
wait_for "P shows the pause sign" paused
cp "$shot" "$work/paused-1.png"
sleep 0.5
capture
changed=$(convert "$work/paused-1.png" "$shot" -compose difference -composite -format '%[fx:maxima]' info:)
[ "$changed" = 0 ] || fail "the picture changed while paused"
xdotool key p
wait_for "P again resumes" playing
start=$(enemy)
wait_for "the game plays on after the pause" enemy_moved_from "$start"

# Escape quits; away from the console there is no launcher, so the status is 0.
xdotool key Escape
deadline=$((SECONDS + 10))
while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the game did not end after Escape"
    sleep 0.1
done
status=0
wait $pid || status=$?
[ $status -eq 0 ] || fail "the game ended with status $status"
echo "window test passed"
