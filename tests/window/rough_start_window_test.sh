#!/usr/bin/env bash
# Starts the built game in a real X window under Xvfb the way a careless
# launcher or a broken install would: standard input, output or error closed,
# and a damaged picture whose loading makes the picture library write an
# error message. Every game ends at once (the preloaded random source puts an
# enemy on the player), so the game-over picture is loaded again and again.
# The game must still answer Return (each starts a game that ends at once,
# which loads the game-over picture again: a damaged one makes the PNG
# library say so once more) and end on Escape, and name each damaged picture
# once on standard error. A sound driver that cannot start must not stop it
# either.
#   rough_start_window_test.sh PATH-TO-GAME PATH-TO-ZERO-RANDOM-LIBRARY
set -euo pipefail

game=$(realpath "$1")
zero_random=$(realpath -s "$2") # keeps a link as it is
source "$(dirname "$0")/../support/window_helpers.sh"

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    require_tools "xdotool, imagemagick" xdotool import convert

    work=$(mktemp -d /tmp/swerve-rough-start-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    export XDG_STATE_HOME=$work/state # the game keeps its best there
    # LD_PRELOAD splits its value at spaces and colons, which a checkout's
    # path may hold: preload the library through a link in this folder.
    ln -s "$zero_random" "$work/libzero_random.so"
    # Solid pictures: the background and the game-over picture in colours
    # the window's corner shows, the rest only has to load.
    mkdir "$work/img"
    convert -size 320x240 'xc:#00FFFF' "PNG24:$work/img/fons.jpg"
    convert -size 320x240 'xc:#FF00FF' "PNG24:$work/img/gameover.jpg"
    for picture in bola.png boles.png {0..9}.png; do
        convert -size 8x8 xc:white "PNG24:$work/img/$picture"
    done
    # Cut in half: the PNG library then writes its own error message on
    # standard error.
    for picture in bola.png gameover.jpg; do
        cp "$work/img/$picture" "$work/img/intact-$picture"
        head -c $(($(stat -c %s "$work/img/$picture") / 2)) "$work/img/$picture" >"$work/img/damaged-$picture"
    done

    run_on_fresh_display 640x480 "$game" "$work/libzero_random.so" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$3
cd "$work"
shot=$work/shot.png

use_game_environment

pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null || true' EXIT

# Puts the damaged copy of one picture in place, the others intact.
damage() {
    local picture
    for picture in bola.png gameover.jpg; do
        if [ "$picture" = "$1" ]; then
            cp "img/damaged-$picture" "img/$picture"
        else
            cp "img/intact-$picture" "img/$picture"
        fi
    done
}

# Whether the window shows the first game-over screen. Its top-left pixel,
# outside the playfield, is black until the game's first flip, which is that
# screen's: then the game-over picture (#FF00FF) or, without it, the
# background around the frame (#00FFFF).
game_over_shows() { is_colour 0 0 '#FF00FF' || is_colour 0 0 '#00FFFF'; }

libpng_lines() { grep -c '^libpng ' "$1" || true; }
more_libpng_lines() { [ "$(libpng_lines "$1")" -gt "$2" ]; }

# Plays the started game: a few game overs, each followed by Return for the
# next game, then Escape, which must end it with status 0. Given the file
# that holds the game's standard error, and with gameover.jpg damaged, each
# Return must make the PNG library complain again.
play_and_quit() {
    local what=$1 errors=${2:-} before
    window=$(game_window)
    xdotool windowfocus --sync "$window"
    wait_until "the game-over screen shows ($what)" shows game_over_shows
    for _ in 1 2 3; do
        [ -n "$errors" ] && before=$(libpng_lines "$errors")
        xdotool key Return
        [ -n "$errors" ] || continue
        wait_until "Return starts a game that loads the game-over picture again ($what)" \
            more_libpng_lines "$errors" "$before"
    done
    quit_with_escape "$pid"
    pid=
}

for picture in bola.png gameover.jpg; do
    damage "$picture"
    for fd in 0 1 2; do
        errors=$work/messages-$fd-$picture
        case $fd in
            0) LD_PRELOAD=$zero_random "$game" 0<&- 2>"$errors" & ;;
            1) LD_PRELOAD=$zero_random "$game" 1>&- 2>"$errors" & ;;
            2) LD_PRELOAD=$zero_random "$game" 2>&- & ;;
        esac
        pid=$!
        # Return's effect shows where standard error is kept and the
        # game-over picture is the damaged one.
        if [ "$picture" = gameover.jpg ] && [ "$fd" -ne 2 ]; then
            play_and_quit "descriptor $fd closed, $picture damaged" "$errors"
        else
            play_and_quit "descriptor $fd closed, $picture damaged"
        fi
    done
done

# With every descriptor open, and a sound driver that cannot start: the game
# plays; each damaged picture is named once, however often it is loaded, and
# nothing else of the game's own is said (the game plays no sound). The
# picture library's own lines ("libpng error: ...", "libpng warning: ...")
# are not the game's.
cp img/damaged-bola.png img/bola.png
cp img/damaged-gameover.jpg img/gameover.jpg
SDL_AUDIODRIVER=bogus LD_PRELOAD=$zero_random "$game" 2>"$work/stderr" &
pid=$!
play_and_quit "bola.png and gameover.jpg damaged, no sound" "$work/stderr"
# SDL_image's reason is checked word for word by program_test; here it only
# has to be there.
ours=$(grep -v '^libpng ' "$work/stderr" || true)
said() { sed -n "$1p" <<<"$ours" | grep -qx "swerve: could not load the picture img/$2, playing on without it: .\+"; }
if [ "$(wc -l <<<"$ours")" -ne 2 ] || ! said 1 'bola\.png' || ! said 2 'gameover\.jpg'; then
    fail "standard error was:
$(cat "$work/stderr")
expected, besides the PNG library's lines, one line naming img/bola.png and one naming img/gameover.jpg"
fi
echo "rough start window test passed"
