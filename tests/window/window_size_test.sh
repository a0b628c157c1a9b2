#!/usr/bin/env bash
# The size of the game's window on desktops of several sizes, each a fresh
# Xvfb screen: the largest whole scale of 320x240 that leaves a quarter of
# the desktop free each way, at least 1x, unless the player has set
# SDL12COMPAT_WINDOW_SCALING. Then, on one desktop, the order of start-up's
# calls: the desktop is looked at after SDL starts and before the screen
# opens, the only moment sdl12-compat takes the scale from.
#   window_size_test.sh PATH-TO-GAME PATH-TO-STARTUP-CALLS-PROBE
set -euo pipefail
source "$(dirname "$0")/../support/window_helpers.sh"

# ---- Inside Xvfb: start the game, print its window's size, end it.
if [ "${1:-}" = measure ]; then
    game=$2
    game_pid=
    trap '[ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true' EXIT
    "$game" &
    game_pid=$!
    window=$(game_window)
    xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
    exit 0
fi

game=$(realpath "$1")
probe=$(realpath "$2")
require_tools "xdotool, x11-utils" xdotool xwininfo

unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING
export SDL_AUDIODRIVER=dummy
state=$(mktemp -d /tmp/swerve-size-state-XXXXXX)
trap 'rm -rf "$state"' EXIT
export XDG_STATE_HOME=$state # the game keeps its best there
export ASAN_OPTIONS=detect_leaks=0 # the game leaves its pictures to the end of the process

# desktop, the player's SDL12COMPAT_WINDOW_SCALING ("" for none), window
cases=(
    "1920x1080 '' 960x720"   # 1080p: 4x would take 960 of 1080 rows
    "1024x768 '' 640x480"
    "1280x1024 '' 960x720"   # 960 columns are exactly three quarters
    "1080x1920 '' 640x480"   # upright: the width limits it
    "640x480 '' 320x240"     # too small for 2x: still 1x
    "1920x1080 1 320x240"    # the player's scale, smaller
    "1024x768 4 1280x960"    # and larger than the game would choose
)
failures=0
for case in "${cases[@]}"; do
    eval "set -- $case"
    desktop=$1 chosen=$2 want=$3
    if [ -n "$chosen" ]; then
        seen=$(on_fresh_display "$desktop" env SDL12COMPAT_WINDOW_SCALING="$chosen" bash "$0" measure "$game")
    else
        seen=$(on_fresh_display "$desktop" bash "$0" measure "$game")
    fi
    if [ "$seen" = "$want" ]; then
        echo "ok: $desktop desktop, scaling '${chosen}': $seen"
    else
        echo "FAIL: $desktop desktop, scaling '${chosen}': a $seen window, not $want" >&2
        failures=$((failures + 1))
    fi
done

# The probe writes its SDL start, look at the desktop and screen opening.
calls=$(on_fresh_display 1024x768 "$probe" 2>&1 >/dev/null |
    sed -n 's/^call: \(SDL_Init\|SDL_GetVideoInfo\|SDL_SetVideoMode\)$/\1/p' | paste -sd' ')
if [ "$calls" = "SDL_Init SDL_GetVideoInfo SDL_SetVideoMode" ]; then
    echo "ok: start-up calls $calls"
else
    echo "FAIL: start-up calls '$calls', not SDL_Init SDL_GetVideoInfo SDL_SetVideoMode" >&2
    failures=$((failures + 1))
fi
[ $failures -eq 0 ] || exit 1
echo "window size test passed"
