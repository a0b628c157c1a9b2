#!/usr/bin/env bash
# `cmake --install` of the desktop game into a throw-away prefix (nothing is
# installed on the machine): the layout, the menu entry, then the installed
# game moved to another prefix and started from a folder without img/, and
# the game in the build tree started from there too. The game runs headless
# and is quit with SIGTERM once SDL has started, so picture loading is over.
#   install_test.sh BUILD-DIR
set -euo pipefail

build=$(realpath "$1")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v desktop-file-validate >/dev/null || fail "needs desktop-file-validate (desktop-file-utils); run tools/test.sh"

work=$(mktemp -d /tmp/swerve-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/elsewhere"

cmake --install "$build" --prefix "$work/prefix" >/dev/null

expected=(bin/swerve share/applications/swerve.desktop share/man/man6/swerve.6.gz
    share/doc/swerve/copyright share/doc/swerve/changelog.gz share/metainfo/org.example.swerve.metainfo.xml)
for picture in boles.png bola.png fons.jpg gameover.jpg 0 1 2 3 4 5 6 7 8 9; do
    [[ $picture == *.* ]] || picture=$picture.png
    expected+=("share/swerve/img/$picture")
done
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/swerve.png")
done
for file in "${expected[@]}"; do
    [ -f "$work/prefix/$file" ] || fail "the install has no $file"
done
[ -x "$work/prefix/bin/swerve" ] || fail "bin/swerve is not executable"
desktop-file-validate "$work/prefix/share/applications/swerve.desktop" || fail "the menu entry does not validate"

# Runs a game from the folder without img/; prints its standard error.
run_game() {
    local game=$1 errors=$work/errors pid caught
    (cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        XDG_STATE_HOME="$work/state" exec "$game" 2>"$errors") &
    pid=$!
    # Until it has become the game, the process is a copy of this shell,
    # which may itself catch SIGTERM (for its EXIT trap): the game's own
    # handler counts only once the game runs there.
    local program
    program=$(realpath "$game")
    for _ in $(seq 200); do
        caught=
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] &&
            caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$caught" ] && (((16#$caught >> 14) & 1)) && break
        sleep 0.05
    done
    # SDL turns SIGTERM into a quit request: one is enough.
    kill -TERM $pid 2>/dev/null || true
    for _ in $(seq 400); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 $pid 2>/dev/null; then
        kill -KILL $pid
        fail "$game did not end on SIGTERM"
    fi
    local status=0
    wait $pid || status=$?
    [ $status -eq 0 ] || fail "$game ended with status $status"
    cat "$errors"
}

# Moved to another prefix, the game finds its pictures from its own folder.
mv "$work/prefix" "$work/moved"
errors=$(run_game "$work/moved/bin/swerve")
[ -z "$errors" ] || fail "the moved install did not find its pictures: $errors"

# The build tree's game finds the pictures beside it.
errors=$(run_game "$build/swerve")
[ -z "$errors" ] || fail "the build tree's game did not find its pictures: $errors"

# With no pictures anywhere: one line, naming the folders looked in.
rm -r "$work/moved/share/swerve/img"
errors=$(run_game "$work/moved/bin/swerve")
[ "$(grep -c '^swerve:' <<<"$errors")" -eq 1 ] || fail "expected one 'swerve:' line, got: $errors"
for folder in "img/" "$work/moved/share/swerve/img/" "$work/moved/bin/img/"; do
    [[ $errors == *"$folder"* ]] || fail "the message does not name $folder: $errors"
done
echo "install test passed"
