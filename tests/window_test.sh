#!/usr/bin/env bash
# Plays the built game in a real X window under Xvfb: real key presses from
# xdotool, screenshots of the window checked at known pixels.
#   window_test.sh PATH-TO-GAME
set -euo pipefail

game=$(realpath "$1")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    missing=()
    command -v xvfb-run >/dev/null || missing+=(xvfb)
    command -v xdotool >/dev/null || missing+=(xdotool)
    command -v xwininfo >/dev/null || missing+=(x11-utils)
    { command -v import >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; } || missing+=(imagemagick)
    if [ ${#missing[@]} -gt 0 ]; then
        [ "$(id -u)" -eq 0 ] || fail "needs ${missing[*]}; install them or run tools/test.sh"
        apt-get update -q >/dev/null
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
    fi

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
sleep 0.5

capture() { import -window "$window" "$shot"; }

# The colour of one pixel of the last capture, as #RRGGBB.
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# The playfield position of the player's top-left pixel, as "x y".
player() {
    convert "$shot" -crop 230x230+85+5 +repage -depth 8 txt:- |
        grep -m 1 '#0000FF' | sed 's/^\([0-9]*\),\([0-9]*\):.*/\1 \2/'
}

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

game_over() { is_colour 0 0 '#FF00FF'; }

# The playfield is white from (85,5) to (314,234), the background around it.
capture
game_over && { xdotool key Return; sleep 0.3; capture; }
for corner in "85 5" "314 234" "314 5" "85 234"; do
    is_colour $corner '#FFFFFF' || fail "playfield pixel ($corner) is $(pixel $corner), not white"
done
for outside in "84 5" "85 4" "315 234" "314 235"; do
    is_colour $outside '#00FFFF' || fail "border pixel ($outside) is $(pixel $outside), not the background"
done

# Holding the right arrow moves the player right; releasing it stops it. An
# enemy may end the game meanwhile: then start the next one and try again.
moved=no
for attempt in 1 2 3 4 5; do
    capture
    if game_over; then xdotool key Return; sleep 0.3; continue; fi
    start=$(player) || true
    [ -n "$start" ] || fail "no player on screen"
    read -r x0 y0 <<<"$start"
    if [ "$x0" -gt 150 ]; then
        xdotool keydown Left; sleep 1; xdotool keyup Left; sleep 0.2
        continue
    fi

    xdotool keydown Right
    sleep 0.5
    capture; held=$(player) || true
    xdotool keyup Right
    sleep 0.3
    capture; released=$(player) || true
    sleep 0.5
    capture; later=$(player) || true
    if game_over || [ -z "$held" ] || [ -z "$released" ] || [ -z "$later" ]; then
        xdotool key Return; sleep 0.3; continue
    fi

    read -r xh yh <<<"$held"
    [ "$xh" -gt "$x0" ] || fail "holding Right did not move the player: x $x0 -> $xh"
    [ "$yh" = "$y0" ] || fail "holding Right moved the player vertically: y $y0 -> $yh"
    [ "$released" = "$later" ] || fail "the player kept moving after Right was released: $released -> $later"
    moved=yes
    break
done
[ $moved = yes ] || fail "every attempt ended in a game over"

# Escape quits; away from the console there is no launcher, so the status is 0.
xdotool key Escape
for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
kill -0 $pid 2>/dev/null && fail "the game did not end after Escape"
status=0
wait $pid || status=$?
[ $status -eq 0 ] || fail "the game ended with status $status"
echo "window test passed"
