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
source "$(dirname "$0")/../support/window_helpers.sh"

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    require_tools "xdotool, x11-utils, imagemagick, openbox" \
        xdotool xwininfo xprop import convert display openbox

    work=$(mktemp -d /tmp/swerve-redraw-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    export XDG_STATE_HOME=$work/state # the game keeps its best there
    draw_solid_pictures "$work/img"
    convert -size 640x480 'xc:#FFFF00' "PNG24:$work/img/cover.png"
    # LD_PRELOAD splits its value at spaces and colons, which a checkout's
    # path may hold: preload the library through a link in this folder.
    ln -s "$zero_random" "$work/libzero_random.so"

    run_on_fresh_display 640x480 "$fixed_seed_game" "$game" "$zero_random" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$4
cd "$work"
shot=$work/shot.png

use_game_environment

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# A window mapped while openbox is still starting may never be managed
# (seen with openbox already announced on the root window), and SDL then
# waits for it to show for ever: the game starts once openbox has run its
# startup command ("Run CMD after starting", says its --help).
openbox --sm-disable --startup "touch $work/openbox-started" >/dev/null 2>&1 &
pids+=($!)
window_manager_runs() {
    [ -e "$work/openbox-started" ] &&
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_until "openbox manages the screen" window_manager_runs

map_state_is() { xwininfo -id "$window" | grep -q "Map State: $1"; }

# The game-over picture fills the window.
game_over() { is_colour 5 5 '#FF00FF' && is_colour 200 120 '#FF00FF' && is_colour 314 234 '#FF00FF'; }

start_game() {
    "$@" &
    game_pid=$!
    pids+=($game_pid)
    window=$(game_window)
    xdotool windowactivate --sync "$window"
}

quit_game() { quit_with_escape "$game_pid"; }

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
