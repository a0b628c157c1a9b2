#!/usr/bin/env bash
# Starts the built game in a real X window under Xvfb the way a careless
# launcher or a broken install would: standard input, output or error closed,
# and a damaged picture whose loading makes the picture library write an
# error message. Every game ends at once (the preloaded random source puts an
# enemy on the player), so the game-over picture is loaded again and again.
# The game must still answer Return and end on Escape, and name each
# damaged picture once on standard error. A sound driver that cannot start
# must not stop it either.
#   rough_start_window_test.sh PATH-TO-GAME PATH-TO-ZERO-RANDOM-LIBRARY
set -euo pipefail

game=$(realpath "$1")
zero_random=$(realpath -s "$2") # keeps a link as it is

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- Outside Xvfb: tools, pictures, then run the rest on a fresh display.
if [ -z "${SWERVE_WINDOW_TEST_DISPLAY:-}" ]; then
    missing=()
    for tool in xvfb-run xdotool convert; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "missing ${missing[*]} (Debian packages xvfb, xdotool, imagemagick; tools/test.sh installs them)"

    work=$(mktemp -d /tmp/swerve-rough-start-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    # LD_PRELOAD splits its value at spaces and colons, which a checkout's
    # path may hold: preload the library through a link in this folder.
    ln -s "$zero_random" "$work/libzero_random.so"
    # What the pictures show does not matter here, only that they load.
    mkdir "$work/img"
    for picture in fons.jpg gameover.jpg bola.png boles.png {0..9}.png; do
        convert -size 8x8 xc:white "PNG24:$work/img/$picture"
    done
    # Cut in half: the PNG library then writes its own error message on
    # standard error.
    for picture in bola.png gameover.jpg; do
        cp "$work/img/$picture" "$work/img/intact-$picture"
        head -c $(($(stat -c %s "$work/img/$picture") / 2)) "$work/img/$picture" >"$work/img/damaged-$picture"
    done

    SWERVE_WINDOW_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 640x480x24" \
        bash "$0" "$game" "$work/libzero_random.so" "$work"
    exit $?
fi

# ---- Inside Xvfb.
work=$3
cd "$work"

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=1
# The game leaves its pictures to the end of the process; the preloaded
# library comes before the sanitizer's runtime.
export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0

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

# Plays the started game: a few game overs, each followed by Return for the
# next game, then Escape, which must end it with status 0.
play_and_quit() {
    local what=$1 window status=0
    window=$(timeout 20 xdotool search --sync --name '^swerve$' | head -n 1) ||
        fail "$what: no window named swerve"
    xdotool windowfocus --sync "$window"
    sleep 0.5
    for _ in 1 2 3; do
        xdotool key Return
        sleep 0.3
    done
    xdotool key Escape
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$what: the game did not end after Escape"
    wait "$pid" || status=$?
    pid=
    [ $status -eq 0 ] || fail "$what: the game ended with status $status"
}

for picture in bola.png gameover.jpg; do
    damage "$picture"
    for fd in 0 1 2; do
        case $fd in
            0) LD_PRELOAD=$zero_random "$game" 0<&- 2>>"$work/messages" & ;;
            1) LD_PRELOAD=$zero_random "$game" 1>&- 2>>"$work/messages" & ;;
            2) LD_PRELOAD=$zero_random "$game" 2>&- & ;;
        esac
        pid=$!
        play_and_quit "descriptor $fd closed, $picture damaged"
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
play_and_quit "bola.png and gameover.jpg damaged, no sound"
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
