#!/usr/bin/env bash
# The desktop game's waiting screens in a real X window under Xvfb, with a
# window manager (openbox): minimised and restored, or covered by another
# window and uncovered, while paused and on the game-over screen, the window
# shows the pause sign and the game-over picture again. (Without a
# compositor nothing keeps a window's picture while it is hidden: the game
# must draw it again.)
#   redraw_window_test.sh FIXED-SEED-GAME GAME ZERO-RANDOM-LIBRARY
# The fixed-seed game plays on undisturbed until P pauses it; the other game,
# with every random draw 0 (the enemy starts on the player), shows the
# game-over screen at once. Every wait is for something to show on the
# screen, or for the window manager to have done its part, with a time limit.
set -euo pipefail

fixed_seed_game=$(realpath "$1")
game=$(realpath "$2")
zero_random=$(realpath "$3")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    missing=()
    for tool in xvfb-run xdotool xwininfo import convert display openbox; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "missing ${missing[*]} (Debian packages xvfb, xdotool, x11-utils, imagemagick, openbox; tools/test.sh installs them)"

    work=$(mktemp -d /tmp/swerve-redraw-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/img"
    # Solid pictures in colours that stay exact on a 16-bit screen.
    solid() { convert -size "$2" "xc:$3" "PNG24:$work/img/$1"; }
    solid fons.jpg 320x240 '#00FFFF'
    solid gameover.jpg 320x240 '#FF00FF'
    solid bola.png 10x10 '#0000FF'
    solid boles.png 8x8 '#FF0000'
    for digit in 0 1 2 3 4 5 6 7 8 9; do solid "$digit.png" 15x30 '#000000'; done
    solid cover.png 640x480 '#FFFF00'
    # LD_PRELOAD splits its value at spaces and colons, which a checkout's
    # path may hold: preload the library through a link in this folder.
    ln -s "$zero_random" "$work/libzero_random.so"

    SWERVE_WINDOW_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 640x480x24" \
        bash "$0" "$fixed_seed_game" "$game" "$zero_random" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$4
cd "$work"
shot=$work/shot.png

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=1
# The game leaves its pictures to the end of the process; the preloaded
# library comes before the sanitizer's runtime.
export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)

# Waits until the condition (a command) holds, for at most 20 s.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "gave up waiting until $what"
        sleep 0.05
    done
}

# The colour of one pixel of the last capture, as #RRGGBB.
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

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

capture() { import -window "$window" "$shot" 2>/dev/null; }
shows() { capture && "$@"; }
map_state_is() { xwininfo -id "$window" | grep -q "Map State: $1"; }

# The pause sign: a dark square with two white bars in the playfield's middle.
paused() { is_colour 200 120 '#202030' && is_colour 188 120 '#FFFFFF' && is_colour 212 120 '#FFFFFF'; }
# The game-over picture fills the window.
game_over() { is_colour 5 5 '#FF00FF' && is_colour 200 120 '#FF00FF' && is_colour 314 234 '#FF00FF'; }

start_game() {
    "$@" &
    game_pid=$!
    pids+=($game_pid)
    window=$(timeout 20 xdotool search --sync --name '^swerve$') || fail "no window named swerve"
    window=${window%%$'\n'*}
    xdotool windowactivate --sync "$window"
}

quit_game() {
    xdotool key Escape
    local deadline=$((SECONDS + 20))
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end after Escape"
        sleep 0.05
    done
}

# Minimises the window and restores it; the picture must come back.
minimise_and_restore() {
    local what=$1 check=$2
    xdotool windowminimize --sync "$window"
    wait_until "the window manager minimised the window ($what)" map_state_is IsUnMapped
    xdotool windowactivate --sync "$window"
    wait_until "the window manager restored the window ($what)" map_state_is IsViewable
    wait_until "the $what shows again after a restore" shows "$check"
}

# Whether the screen shows the cover where the game's window is.
covered() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$shot" 2>/dev/null && is_colour $((X + 200)) $((Y + 120)) '#FFFF00'
}

# Covers the window with another one, then takes it away.
cover_and_uncover() {
    local what=$1 check=$2
    display -geometry +0+0 -title cover "$work/img/cover.png" &
    local cover=$!
    local cover_window
    cover_window=$(timeout 20 xdotool search --sync --name '^cover$') || fail "no cover window"
    cover_window=${cover_window%%$'\n'*}
    xdotool windowraise "$cover_window"
    wait_until "the cover window hides the game ($what)" covered
    kill $cover
    wait $cover 2>/dev/null || true
    wait_until "the $what shows again once uncovered" shows "$check"
}

# ---- Paused: P, then the window minimised and restored, covered and uncovered.
start_game "$fixed_seed_game"
wait_until "the first game shows the playfield" shows is_colour 200 120 '#FFFFFF'
xdotool key p
wait_until "P shows the pause sign" shows paused
minimise_and_restore "pause sign" paused
cover_and_uncover "pause sign" paused
xdotool key p
wait_until "P again resumes" shows is_colour 200 120 '#FFFFFF'
quit_game

# ---- The game-over screen, the same.
start_game env LD_PRELOAD="$work/libzero_random.so" "$game"
wait_until "the game-over picture shows" shows game_over
minimise_and_restore "game-over picture" game_over
cover_and_uncover "game-over picture" game_over
quit_game
echo "redraw window test passed"
