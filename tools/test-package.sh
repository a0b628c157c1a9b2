#!/usr/bin/env bash
# The Debian package, end to end. Builds it twice with tools/package.sh, from
# two clones of the last commit in different folders, and checks the two are
# byte for byte the same; checks it with lintian, its AppStream metadata with
# appstreamcli and its manual page with man; installs it with apt, plays the
# installed game from a folder without img/ under Xvfb, starts it through
# its menu entry and as typed in a terminal (the same window size); upgrades
# it to a package of a higher version; purges it and checks that no file of
# it is left. The machine's packages are as they were afterwards, also when a
# check fails. Run by tools/test.sh; needs root, or sudo. A machine that
# already has a swerve package is left alone: the test refuses to run there.
# Uncommitted changes are not in the packages it tests.
set -euo pipefail
cd "$(dirname "$0")/.."

source tests/window_helpers.sh

# ---- Inside Xvfb: the installed game, from a folder without img/.
if [ "${1:-}" = play-installed ]; then
    work=$2
    shot=$work/shot.png
    unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
    export SDL_AUDIODRIVER=dummy
    # A player's PATH on Debian (/etc/profile), where /usr/games is; root's
    # has no /usr/games.
    export PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
    cd "$work/elsewhere"
    [ ! -e img ] || fail "the test folder has an img/"

    game_pid=
    stop_game() { [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true; }
    trap stop_game EXIT

    # Waits for the game's window and focuses it; prints its id.
    find_window() {
        local window
        window=$(game_window)
        xdotool windowfocus --sync "$window"
        echo "$window"
    }
    quit_game() {
        quit_with_escape "$game_pid" "$@"
        game_pid=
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

    SDL12COMPAT_WINDOW_SCALING=1 /usr/games/swerve 2>"$work/errors" &
    game_pid=$!
    window=$(find_window)
    capture() { import -window "$window" "$shot" 2>/dev/null && convert "$shot" -depth 8 "$work/shot.txt"; }
    wait_until "the game's first frame shows" shows drawn 100 100
    # A ball may have hit at once: then the next game.
    if ! is_colour 100 100 '#FFFFFF'; then
        xdotool key Return
        wait_until "Return starts the next game" shows is_colour 100 100 '#FFFFFF'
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

    quit_game
    [ ! -s "$work/errors" ] || fail "the game said: $(cat "$work/errors")"

    window_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
    # Through the menu entry, as a desktop starts it, and as typed in a
    # terminal: the same window, three times the size on this 1280x1024
    # screen. (GLib's settings kept in memory: nothing written to the home
    # folder.)
    GSETTINGS_BACKEND=memory gio launch /usr/share/applications/swerve.desktop &
    launcher=$!
    window=$(find_window)
    game_pid=$(xdotool getwindowpid "$window")
    size=$(window_size "$window")
    [ "$size" = 960x720 ] || fail "the menu entry opened a $size window, not 960x720"
    quit_game not-ours
    wait $launcher || true
    swerve 2>"$work/errors" &
    game_pid=$!
    size=$(window_size "$(find_window)")
    [ "$size" = 960x720 ] || fail "swerve from a terminal opened a $size window, not 960x720"
    quit_game
    [ ! -s "$work/errors" ] || fail "the game said: $(cat "$work/errors")"
    echo "the installed game drew its pictures and quit"
    exit 0
fi

# ---- Outside: build twice, check, install, play, upgrade, purge.
for tool in git cmp lintian appstreamcli man groff desktop-file-validate Xvfb xauth xdpyinfo xdotool xwininfo import gio; do
    command -v $tool >/dev/null || fail "needs $tool; run tools/test.sh, which installs it"
done
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
installed() { dpkg-query -W -f='${Status}' swerve 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
    fail "a swerve package is installed already; this test installs and removes its own, so remove that first (apt remove swerve)"
fi
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"
}

work=$(mktemp -d /tmp/swerve-package-XXXXXX)
mkdir "$work/elsewhere"
# Whatever the install brought (the package, any dependency it pulled in)
# is purged again, so the machine is as it was; then no file of the
# package may be left.
installed_packages() { dpkg-query -W -f='${binary:Package}\n' | sort; }
# Every file where a package may put one (Python's caches, which any
# program run meanwhile may write, aside).
machine_files() {
    local folders=() folder
    for folder in /usr /etc /opt /srv /var/games /var/local; do
        [ ! -d $folder ] || folders+=($folder)
    done
    find "${folders[@]}" -xdev | grep -v '/__pycache__\(/\|$\)' | sort
}
remove_package() {
    local status=$?
    trap - EXIT
    if [ -f "$work/packages-before" ]; then
        installed_packages >"$work/packages-after"
        mapfile -t added < <(comm -13 "$work/packages-before" "$work/packages-after")
        if [ ${#added[@]} -gt 0 ]; then
            echo "== purging ${added[*]}"
            apt_get purge "${added[@]}" >/dev/null || { echo "FAIL: could not purge ${added[*]}" >&2; status=1; }
        fi
        if installed; then
            echo "FAIL: swerve is still installed" >&2
            status=1
        fi
        machine_files >"$work/files-after"
        left=$(comm -13 "$work/files-before" "$work/files-after"; ls /var/lib/dpkg/info/swerve.* 2>/dev/null || true)
        if [ -n "$left" ]; then
            echo "FAIL: files left after the purge:" >&2
            echo "$left" >&2
            status=1
        fi
    fi
    rm -rf "$work"
    exit $status
}
trap remove_package EXIT
trap 'exit 130' INT TERM HUP

# Two clones of the last commit, in folders of different names (one with a
# space), give the same package byte for byte.
git diff --quiet HEAD 2>/dev/null || echo "note: uncommitted changes are not in the packages tested"
commit=$(git rev-parse HEAD)
clones=("$work/one/swerve" "$work/two with space/checkout")
for clone in "${clones[@]}"; do
    git clone -q --no-checkout "$PWD" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "== building the package in $clone"
    bash "$clone/tools/package.sh" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "tools/package.sh failed"; }
done
debs=("${clones[0]}"/build-package/swerve_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
twin=("${clones[1]}"/build-package/swerve_*.deb)
if ! cmp "$deb" "${twin[0]}"; then
    kept=$PWD/build-package/differing
    mkdir -p "$kept"
    cp "$deb" "$kept/one.deb" && cp "${twin[0]}" "$kept/two.deb"
    fail "two builds of $commit differ; diffoscope (Debian package diffoscope) explains how: diffoscope $kept/one.deb $kept/two.deb"
fi

# lintian: no error and no warning. (--fail-on none: a non-zero status then
# means lintian itself failed.)
report=$(lintian --fail-on none --pedantic --info "$deb" 2>/dev/null) || fail "lintian did not run on $deb"
unexpected=$(grep '^[EW]:' <<<"$report" || true)
[ -z "$unexpected" ] || fail "lintian: $unexpected"
[ -z "$report" ] || echo "lintian says: $report"

# The package's files as they will be installed: AppStream metadata that a
# software centre accepts, naming the menu entry beside it, and a manual
# page that formats without a warning.
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
appstream=$(appstreamcli validate-tree --no-net --pedantic "$unpacked" 2>&1) ||
    fail "appstreamcli validate-tree: $appstream"
! grep -q '^ *[EWIP]:' <<<"$appstream" || fail "appstreamcli validate-tree: $appstream"
page=$unpacked/usr/share/man/man6/swerve.6.gz
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
[ -z "$warnings" ] || fail "groff -ww: $warnings"

installed_packages >"$work/packages-before.tmp"
machine_files >"$work/files-before"
mv "$work/packages-before.tmp" "$work/packages-before"

echo "== installing $deb"
apt_get install --no-install-recommends "$deb" >/dev/null
[ -x /usr/games/swerve ] || fail "no /usr/games/swerve after the install"
desktop-file-validate /usr/share/applications/swerve.desktop || fail "the installed menu entry does not validate"
for size in 16 32 48 64 128 256; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/swerve.png" ] || fail "no ${size}x${size} icon"
done
on_fresh_display 1280x1024 bash "$0" play-installed "$work"

# The upgrade: the same game with project()'s version one higher.
version=$(dpkg-deb -f "$deb" Version)
newer=${version%.*}.$((${version##*.} + 1))
sed -i "s/^project(swerve VERSION $version /project(swerve VERSION $newer /" "${clones[1]}/CMakeLists.txt"
grep -q "^project(swerve VERSION $newer " "${clones[1]}/CMakeLists.txt" || fail "could not raise the version in project()"
echo "== building and installing version $newer"
bash "${clones[1]}/tools/package.sh" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "tools/package.sh failed for $newer"; }
upgrade=$(ls "${clones[1]}"/build-package/swerve_"$newer"_*.deb) || fail "no package of version $newer"
apt_get install --no-install-recommends "$upgrade" >/dev/null
[ "$(dpkg-query -W -f='${Version}' swerve)" = "$newer" ] || fail "swerve $newer is not what is installed"
# Every file is the new package's (dpkg --verify against its checksums),
# the version shows where it is written, and nothing only the old package
# had is left.
problems=$(dpkg --verify swerve 2>&1) || true
[ -z "$problems" ] || fail "installed files differ from the $newer package: $problems"
zcat /usr/share/man/man6/swerve.6.gz | grep -q "\"swerve $newer\"" || fail "the manual page is not $newer's"
grep -q "<release version=\"$newer\"" /usr/share/metainfo/*.metainfo.xml || fail "the AppStream release is not $newer"
zcat /usr/share/doc/swerve/changelog.gz | head -n 1 | grep -q "($newer)" || fail "the changelog is not $newer's"
package_paths() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort; }
for path in $(comm -23 <(package_paths "$deb") <(package_paths "$upgrade")); do
    [ ! -e "$path" ] || fail "$path, of version $version only, is still there"
done
leftovers=$(find /usr/share/swerve /usr/share/doc/swerve /usr/games -name '*.dpkg-*' 2>/dev/null)
[ -z "$leftovers" ] || fail "dpkg left $leftovers"
echo "package test passed (purging it now)"
