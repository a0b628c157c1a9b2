#!/usr/bin/env bash
# Builds the Debian package (tools/package.sh), checks it with lintian,
# installs it on this machine with apt, plays the installed game from a
# folder without img/ under Xvfb, starts it once more through its menu entry,
# and removes the package again, also when a check fails. Run by
# tools/test.sh; needs root, or sudo. A machine that already has a swerve
# package is left alone: the test refuses to run there.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- Inside Xvfb: the installed game, from a folder without img/.
if [ "${1:-}" = play-installed ]; then
    work=$2
    shot=$work/shot.png
    unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
    export SDL_AUDIODRIVER=dummy
    cd "$work/elsewhere"
    [ ! -e img ] || fail "the test folder has an img/"

    game_pid=
    stop_game() { [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true; }
    trap stop_game EXIT

    # Waits for the game's window and focuses it; prints its id.
    find_window() {
        local window
        window=$(timeout 20 xdotool search --sync --name '^swerve$' | head -n 1) || fail "no window named swerve"
        xdotool windowfocus --sync "$window"
        sleep 0.5
        echo "$window"
    }
    # Escape ends the game. Started by this shell, it must end with status
    # 0, as away from the console; started by the launcher, it is not this
    # shell's child ("not-ours") and only its end can be seen.
    quit_with_escape() {
        xdotool key Escape
        for _ in $(seq 50); do
            kill -0 "$game_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Escape"
        local status=0
        [ "${1:-}" = not-ours ] || wait "$game_pid" || status=$?
        game_pid=
        [ $status -eq 0 ] || fail "the game ended with status $status"
    }

    # The pictures as the installed game has them, decoded the same way.
    pictures=/usr/share/swerve/img
    convert "$pictures/fons.jpg" -depth 8 "$work/fons.txt"
    convert "$pictures/0.png" -depth 8 "$work/digit.txt"

    # #RRGGBB of pixel X,Y in a txt: dump.
    colour_in() { grep -m 1 "^$2,$3:" "$1" | grep -o '#[0-9A-F]\{6\}'; }
    # Whether two #RRGGBB colours match, give or take the 16-bit screen.
    close() {
        local channel
        for channel in 1 3 5; do
            local a=$((16#${1:$channel:2})) b=$((16#${2:$channel:2}))
            [ $((a > b ? a - b : b - a)) -le 12 ] || return 1
        done
    }

    SDL12COMPAT_WINDOW_SCALING=1 /usr/bin/swerve 2>"$work/errors" &
    game_pid=$!
    window=$(find_window)
    capture() { import -window "$window" "$shot" && convert "$shot" -depth 8 "$work/shot.txt"; }
    capture
    # A ball may have hit at once: then the next game.
    if ! close "$(colour_in "$work/shot.txt" 100 100)" '#FFFFFF'; then
        xdotool key Return
        sleep 0.3
        capture
    fi

    # The background around the playfield is the installed fons.jpg.
    for point in "0 0" "40 20" "10 60" "37 130" "80 239" "319 0" "319 239" "70 200"; do
        read -r x y <<<"$point"
        seen=$(colour_in "$work/shot.txt" "$x" "$y")
        want=$(colour_in "$work/fons.txt" "$x" "$y")
        close "$seen" "$want" || fail "background pixel ($x,$y) is $seen, fons.jpg has $want"
    done
    # The score reads 000 in the digit pictures.
    for point in "7 15" "3 10" "11 22"; do
        read -r x y <<<"$point"
        seen=$(colour_in "$work/shot.txt" $((15 + x)) $((80 + y)))
        want=$(colour_in "$work/digit.txt" "$x" "$y")
        close "$seen" "$want" || fail "score digit pixel ($x,$y) is $seen, 0.png has $want"
    done
    # In the playfield: the player's blue ball and an enemy's red one.
    # (txt: lines read "X,Y: (R,G,B) ...", so R, G, B are fields 3, 4, 5.)
    field=$(convert "$shot" -crop 230x230+85+5 +repage -depth 8 txt:-)
    blue=$(awk -F'[(,)]' '/^[0-9]/ { if ($5 > 150 && $5 > $3 + 80) n++ } END { print n + 0 }' <<<"$field")
    red=$(awk -F'[(,)]' '/^[0-9]/ { if ($3 > 150 && $3 > $5 + 80 && $3 > $4 + 60) n++ } END { print n + 0 }' <<<"$field")
    [ "$blue" -ge 20 ] || fail "no player ball in the playfield ($blue blue pixels)"
    [ "$red" -ge 10 ] || fail "no enemy ball in the playfield ($red red pixels)"

    quit_with_escape
    [ ! -s "$work/errors" ] || fail "the game said: $(cat "$work/errors")"

    # Through the menu entry, as a desktop starts it: three times the size.
    # (GLib's settings kept in memory: nothing written to the home folder.)
    GSETTINGS_BACKEND=memory gio launch /usr/share/applications/swerve.desktop &
    launcher=$!
    window=$(find_window)
    game_pid=$(xdotool getwindowpid "$window")
    size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = 960x720 ] || fail "the menu entry opened a $size window, not 960x720"
    quit_with_escape not-ours
    wait $launcher || true
    echo "the installed game drew its pictures and quit"
    exit 0
fi

# ---- Outside: build, check, install, play, remove.
for tool in lintian desktop-file-validate xvfb-run xdotool xwininfo import gio; do
    command -v $tool >/dev/null || fail "needs $tool; run tools/test.sh, which installs it"
done
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
if dpkg-query -W -f='${Status}' swerve 2>/dev/null | grep -q 'install ok installed'; then
    fail "a swerve package is installed already; this test installs and removes its own, so remove that first (apt remove swerve)"
fi

bash tools/package.sh
debs=(build-package/swerve_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=$PWD/${debs[0]}

# lintian: nothing beyond the one error that bin/ rather than games/ brings.
# (--fail-on none: a non-zero status then means lintian itself failed.)
report=$(lintian --fail-on none --pedantic --info "$deb" 2>/dev/null) || fail "lintian did not run on $deb"
unexpected=$(grep -v '^E: swerve: package-section-games-but-contains-no-game$' <<<"$report" | grep '^[EW]:' || true)
[ -z "$unexpected" ] || fail "lintian: $unexpected"

work=$(mktemp -d /tmp/swerve-package-XXXXXX)
mkdir "$work/elsewhere"
dpkg-query -W -f='${binary:Package}\n' | sort >"$work/before"

# Whatever the install brought (the package, any dependency it pulled in)
# is purged again, so the machine is as it was.
remove_package() {
    local status=$?
    trap - EXIT
    dpkg-query -W -f='${binary:Package}\n' | sort >"$work/after"
    mapfile -t added < <(comm -13 "$work/before" "$work/after")
    if [ ${#added[@]} -gt 0 ]; then
        echo "== removing ${added[*]}"
        DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get purge -y -q \
            -o DPkg::Lock::Timeout=600 "${added[@]}" >/dev/null || { echo "FAIL: could not remove ${added[*]}" >&2; status=1; }
    fi
    if dpkg-query -W -f='${Status}' swerve 2>/dev/null | grep -q 'install ok installed'; then
        echo "FAIL: swerve is still installed" >&2
        status=1
    fi
    rm -rf "$work"
    exit $status
}
trap remove_package EXIT
trap 'exit 130' INT TERM HUP

echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "$deb" >/dev/null
[ -x /usr/bin/swerve ] || fail "no /usr/bin/swerve after the install"
desktop-file-validate /usr/share/applications/swerve.desktop || fail "the installed menu entry does not validate"
for size in 16 32 48 64 128 256; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/swerve.png" ] || fail "no ${size}x${size} icon"
done

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" play-installed "$work"
echo "package test passed"
