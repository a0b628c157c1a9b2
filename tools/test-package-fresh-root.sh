#!/usr/bin/env bash
# The Debian package on a fresh minimal Debian 12, as a player's machine has
# it: a root made with `debootstrap --variant=minbase bookworm` from the
# mirror this machine's apt uses, into which apt installs the package (and
# pulls what it needs from the archive). Checked there: the SDL 1.2 the game
# loads is sdl12-compat, also without recommends and where classic SDL 1.2
# was installed first; the game starts with the dummy video driver and
# loads its pictures without a word; its files are where Debian puts them;
# under Xvfb on a 1920x1080 screen it draws its pictures and opens a
# 960x720 window as typed in a terminal and from its menu entry; playing
# leaves no file outside the player's home; an upgrade to NEWER replaces
# every file; a purge leaves nothing.
#   tools/test-package-fresh-root.sh PACKAGE NEWER-PACKAGE
# Run by tools/test-package.sh. Needs root (chroot and mounts) and the
# network to Debian's archive. The root made by debootstrap is kept as a
# tarball in build-fresh-root/ (made again after 30 days), and each run
# unpacks its own copy, so only the first run fetches it. The mounts (proc,
# dev, the X socket) live in a mount namespace of the test's own, and are
# unmounted on every way out.
set -euo pipefail
cd "$(dirname "$0")/.."

source tests/support/window_helpers.sh

# A player's PATH on Debian (/etc/profile).
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# Runs a command in the root as root, with nothing of this shell's
# environment.
root_environment=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive)
in_root() { chroot "$root" env -i "${root_environment[@]}" "$@"; }
# Sets as_player to the command that runs another in the root as the
# player, from the player's home, with a player's environment:
#   "${as_player[@]}" [VARIABLE=VALUE...] COMMAND...
# (As a plain command, not a function, it runs in the background as one
# process, the game's, which a test can signal and wait for.)
player_in_root() {
    local ids
    ids=$(in_root id -u player):$(in_root id -g player)
    as_player=(chroot --userspec="$ids" --groups="${ids#*:}" "$root" env -i -C /home/player
        HOME=/home/player USER=player LOGNAME=player SHELL=/bin/bash PATH="$player_path")
}

# ---- On the display (a child of the namespace's shell): the installed
# game's window, from the host's X tools.
if [ "${1:-}" = on-display ]; then
    root=$2 work=$3
    trap 'exit 130' INT TERM HUP
    player_in_root
    shot=$work/shot.png
    # The player's programs read the display's cookie from a copy in the
    # root; the socket is bound in already.
    install -m 644 "$XAUTHORITY" "$root/tmp/xauthority"
    display=(DISPLAY="$DISPLAY" XAUTHORITY=/tmp/xauthority SDL_AUDIODRIVER=dummy)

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
    window_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

    # The pictures as the installed game has them, decoded the same way.
    pictures=$root/usr/share/swerve/img
    convert "$pictures/fons.jpg" -depth 8 "$work/fons.txt"
    convert "$pictures/0.png" -depth 8 "$work/digit.txt"
    # #RRGGBB of pixel X,Y in a txt: dump.
    colour_in() { grep -m 1 "^$2,$3:" "$1" | grep -o '#[0-9A-F]\{6\}'; }

    # At 1x, pixel for pixel: the installed pictures on the screen.
    "${as_player[@]}" "${display[@]}" SDL12COMPAT_WINDOW_SCALING=1 /usr/games/swerve 2>"$work/errors" &
    game_pid=$!
    window=$(find_window)
    wait_until "the game's first frame shows" shows drawn 100 100
    # A ball may have hit at once: then the next game.
    if ! is_colour 100 100 '#FFFFFF'; then
        xdotool key Return
        wait_until "Return starts the next game" shows is_colour 100 100 '#FFFFFF'
    fi
    convert "$shot" -depth 8 "$work/shot.txt"
    # The background around the playfield is the installed fons.jpg (give
    # or take the 16-bit screen).
    for point in "0 0" "40 20" "10 60" "37 130" "80 239" "319 0" "319 239" "70 200"; do
        read -r x y <<<"$point"
        seen=$(colour_in "$work/shot.txt" "$x" "$y")
        want=$(colour_in "$work/fons.txt" "$x" "$y")
        near "$seen" "$want" 12 || fail "background pixel ($x,$y) is $seen, fons.jpg has $want"
    done
    # The score reads 000 in the digit pictures.
    for point in "7 15" "3 10" "11 22"; do
        read -r x y <<<"$point"
        seen=$(colour_in "$work/shot.txt" $((15 + x)) $((80 + y)))
        want=$(colour_in "$work/digit.txt" "$x" "$y")
        near "$seen" "$want" 12 || fail "score digit pixel ($x,$y) is $seen, 0.png has $want"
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

    # As typed in a terminal, through a login shell's PATH, and through the
    # menu entry, as a desktop starts it: the size the game chose, three
    # times its own on this 1920x1080 screen. (GLib's settings kept in
    # memory: nothing written for gio.)
    chroot "$root" env -i "${root_environment[@]}" su -l player -c "${display[*]} swerve" 2>"$work/errors" &
    game_pid=$!
    size=$(window_size "$(find_window)")
    [ "$size" = 960x720 ] || fail "swerve typed in a terminal opened a $size window, not 960x720"
    quit_game
    [ ! -s "$work/errors" ] || fail "swerve typed in a terminal said: $(cat "$work/errors")"
    chroot "$root" env -i "${root_environment[@]}" su -l player -c "${display[*]} GSETTINGS_BACKEND=memory gio launch /usr/share/applications/swerve.desktop" &
    launcher=$!
    window=$(find_window)
    game_pid=$(xdotool getwindowpid "$window")
    size=$(window_size "$window")
    [ "$size" = 960x720 ] || fail "the menu entry opened a $size window, not 960x720"
    quit_game not-ours
    wait $launcher || true
    echo "the installed game drew its pictures and opened a 960x720 window"
    exit 0
fi

# ---- In a mount namespace of its own: a fresh root for each way of
# installing, its mounts undone on the way out.
if [ "${1:-}" = in-namespace ]; then
    work=$2 pristine=$3 mirror=$4 deb=$5 newer=$6
    root=
    mounts=()
    mount_in() {
        mount "$@"
        mounts+=("${*: -1}")
    }
    # Every process still running in a root (a game the test did not get to
    # quit) ends first, then the mounts go, the last first.
    unmount_all() {
        local pid i
        for pid in /proc/[0-9]*; do
            case $(readlink "$pid/root" 2>/dev/null) in
                "$work"/*) kill -KILL "${pid#/proc/}" 2>/dev/null || true ;;
            esac
        done
        for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
            umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" ||
                { echo "FAIL: could not unmount ${mounts[i]}" >&2; return 1; }
        done
        mounts=()
    }
    leave() {
        local status=$?
        trap - EXIT
        unmount_all || status=1
        exit "$status"
    }
    trap leave EXIT
    trap 'exit 130' INT TERM HUP

    apt_in_root() {
        in_root apt-get -y -q -o DPkg::Lock::Timeout=600 "$@" >"$work/apt.log" 2>&1 ||
            { cat "$work/apt.log" >&2; fail "apt-get $* failed in the fresh root"; }
    }
    installed_in_root() {
        in_root dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
    }
    # A fresh root of its own: the pristine one unpacked, with this
    # machine's DNS, the mirror, proc and dev, a player, and apt's lists.
    fresh_root() {
        root=$work/$1
        mkdir "$root"
        tar --numeric-owner -C "$root" -xpf "$pristine"
        cp -L /etc/resolv.conf "$root/etc/resolv.conf"
        echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
        mount_in -t proc proc "$root/proc"
        mount_in --bind /dev "$root/dev"
        mount_in --bind /dev/pts "$root/dev/pts"
        in_root useradd --create-home --shell /bin/bash player
        player_in_root
        apt_in_root update
    }
    drop_root() {
        unmount_all
        ! grep -qF " $root/" /proc/self/mountinfo || fail "something is still mounted in $root"
        rm -rf --one-file-system "$root"
    }

    # The SDL 1.2 the game loads: sdl12-compat's libSDL-1.2.so through
    # libsdl1.2-compat-shim, with classic SDL not installed.
    check_sdl() {
        local how=$1 libraries loaded real owner
        installed_in_root libsdl1.2-compat-shim || fail "$how: libsdl1.2-compat-shim is not installed"
        ! installed_in_root libsdl1.2debian || fail "$how: classic SDL 1.2 (libsdl1.2debian) is installed"
        libraries=$(in_root ldd /usr/games/swerve)
        ! grep -q 'not found' <<<"$libraries" || fail "$how: the game lacks a library: $libraries"
        loaded=$(awk '$1 == "libSDL-1.2.so.0" { print $3 }' <<<"$libraries")
        [ -n "$loaded" ] || fail "$how: the game loads no libSDL-1.2.so.0: $libraries"
        # The folder as dpkg knows it (/lib is /usr/lib here).
        loaded=$(in_root readlink -f "$(dirname "$loaded")")/$(basename "$loaded")
        real=$(in_root readlink -f "$loaded")
        owner=$(in_root dpkg -S "$loaded" 2>&1) || true
        [[ $owner == libsdl1.2-compat-shim:* ]] || fail "$how: the game's $loaded is not libsdl1.2-compat-shim's: $owner"
        owner=$(in_root dpkg -S "$real" 2>&1) || true
        [[ $owner == libsdl1.2-compat:* ]] || fail "$how: the game's SDL 1.2, $real, is not sdl12-compat's: $owner"
        in_root apt-get check >/dev/null || fail "$how: apt-get check finds broken dependencies"
        echo "$how: the game loads $real (libsdl1.2-compat)"
    }
    # With the dummy video driver the game starts, as the player, and says
    # nothing: it found and loaded every picture. SDL's quit request
    # (SIGTERM, once SDL has taken it over) ends it with status 0.
    catches_sigterm() {
        local caught
        kill -0 "$1" 2>/dev/null || fail "the game ended at once: $(cat "$work/errors")"
        caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) && [ -n "$caught" ] &&
            (((16#$caught >> 14) & 1))
    }
    check_dummy_start() {
        local pid status=0
        "${as_player[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/games/swerve 2>"$work/errors" &
        pid=$!
        wait_until "SDL starts in the game with the dummy driver" catches_sigterm $pid
        kill -TERM $pid
        wait $pid || status=$?
        [ $status -eq 0 ] || fail "$1: the game ended with status $status on SIGTERM: $(cat "$work/errors")"
        [ ! -s "$work/errors" ] || fail "$1: the game said: $(cat "$work/errors")"
    }

    installed_packages() { in_root dpkg-query -W -f='${binary:Package}\n' | sort; }
    # Every file where a package may put one.
    root_files() {
        (cd "$root" && find usr etc opt srv var/games var/local -xdev 2>/dev/null | sort) || true
    }
    package_paths() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort; }

    # How a player may install it, each in a root of its own: as the
    # README says, without recommends, and where classic SDL 1.2 is
    # installed already for another program. The first gets every check.
    ways=("apt install" "apt install without recommends" "apt install over classic SDL 1.2")
    options=("" "--no-install-recommends" "")
    first=("" "" "libsdl1.2debian")
    for i in "${!ways[@]}"; do
        how=${ways[i]}
        started=$SECONDS
        fresh_root "root-$i"
        if [ -n "${first[i]}" ]; then
            apt_in_root install "${first[i]}"
            installed_in_root "${first[i]}" || fail "$how: ${first[i]} did not install"
        fi
        if [ "$i" -eq 0 ]; then
            installed_packages >"$work/packages-before"
            root_files >"$work/files-before"
        fi
        copy=/tmp/$(basename "$deb")
        cp "$deb" "$root$copy"
        # shellcheck disable=SC2086 # no option, or one
        apt_in_root install ${options[i]} "$copy"
        rm "$root$copy"
        check_sdl "$how"
        check_dummy_start "$how"
        [ "$i" -eq 0 ] || { drop_root; echo "$how: passed in $((SECONDS - started)) s"; continue; }

        # Where Debian puts each file, every one as the package has it.
        for path in /usr/games/swerve /usr/share/swerve/img/fons.jpg /usr/share/applications/swerve.desktop \
            /usr/share/man/man6/swerve.6.gz /usr/share/doc/swerve/copyright /usr/share/doc/swerve/changelog.gz; do
            [ -f "$root$path" ] || fail "no $path in the fresh root"
        done
        [ -x "$root/usr/games/swerve" ] || fail "/usr/games/swerve is not executable"
        for size in 16 32 48 64 128 256; do
            [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/swerve.png" ] || fail "no ${size}x${size} icon"
        done
        metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
        [ -f "${metainfo[0]}" ] || fail "no AppStream metadata in /usr/share/metainfo"
        problems=$(in_root dpkg --verify swerve 2>&1) || true
        [ -z "$problems" ] || fail "installed files differ from the package: $problems"
        desktop-file-validate "$root/usr/share/applications/swerve.desktop" || fail "the installed menu entry does not validate"

        # The window, on the host's Xvfb through its socket bound into the
        # root; gio launches the menu entry, as a desktop does.
        apt_in_root install --no-install-recommends libglib2.0-bin
        mkdir -p "$root/tmp/.X11-unix"
        [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
        mount_in --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
        on_fresh_display 1920x1080 bash "$0" on-display "$root" "$work"
        # What the player's games wrote is all in the player's home.
        outside=$(cd "$root" && find . -xdev -user "$(in_root id -u player)" ! -path ./home/player ! -path './home/player/*')
        [ -z "$outside" ] || fail "playing left files outside the player's home: $outside"

        # The upgrade: the same game, one version higher.
        version=$(dpkg-deb -f "$deb" Version)
        upgrade=$(dpkg-deb -f "$newer" Version)
        copy=/tmp/$(basename "$newer")
        cp "$newer" "$root$copy"
        apt_in_root install "$copy"
        rm "$root$copy"
        [ "$(in_root dpkg-query -W -f='${Version}' swerve)" = "$upgrade" ] || fail "swerve $upgrade is not what is installed"
        # Every file is the new package's (dpkg --verify against its
        # checksums), the version shows where it is written, and nothing
        # only the old package had is left.
        problems=$(in_root dpkg --verify swerve 2>&1) || true
        [ -z "$problems" ] || fail "installed files differ from the $upgrade package: $problems"
        zcat "$root/usr/share/man/man6/swerve.6.gz" | grep -q "\"swerve $upgrade\"" || fail "the manual page is not $upgrade's"
        grep -q "<release version=\"$upgrade\"" "$root"/usr/share/metainfo/*.metainfo.xml || fail "the AppStream release is not $upgrade"
        zcat "$root/usr/share/doc/swerve/changelog.gz" | head -n 1 | grep -q "($upgrade)" || fail "the changelog is not $upgrade's"
        for path in $(comm -23 <(package_paths "$deb") <(package_paths "$newer")); do
            [ ! -e "$root$path" ] || fail "$path, of version $version only, is still there"
        done
        leftovers=$(cd "$root" && find usr/share/swerve usr/share/doc/swerve usr/games -name '*.dpkg-*' 2>/dev/null)
        [ -z "$leftovers" ] || fail "dpkg left $leftovers"

        # The purge: no file of the game, then, with all the install
        # brought purged too, the root's files as before it.
        apt_in_root purge swerve
        ! installed_in_root swerve || fail "swerve is still installed after the purge"
        # (Folders it shared with other packages stay: the comparison
        # below sees to the rest.)
        left=$(package_paths "$newer" | while read -r path; do
            [ ! -e "$root$path" ] || [ -d "$root$path" ] || echo "$path"
        done)
        left+=$(ls "$root"/var/lib/dpkg/info/swerve.* 2>/dev/null || true)
        [ -z "$left" ] || fail "files of swerve left after its purge: $left"
        mapfile -t added < <(comm -13 "$work/packages-before" <(installed_packages))
        [ ${#added[@]} -eq 0 ] || apt_in_root purge "${added[@]}"
        left=$(comm -13 "$work/files-before" <(root_files))
        [ -z "$left" ] || fail "files left after purging all the install brought: $left"
        drop_root
        echo "$how: passed in $((SECONDS - started)) s (with the window, the upgrade and the purge)"
    done
    exit 0
fi

# ---- Outside: the pristine root, made once; the namespace does the rest.
[ $# -eq 2 ] || { echo "usage: $0 PACKAGE NEWER-PACKAGE" >&2; exit 2; }
deb=$(realpath "$1") newer=$(realpath "$2")
[ "$(id -u)" -eq 0 ] || fail "needs root: it works in a chroot, with mounts"
require_tools "debootstrap, util-linux, coreutils, tar, desktop-file-utils, x11-utils, xdotool, imagemagick" \
    debootstrap unshare chroot tar mount umount desktop-file-validate xwininfo xdotool import convert

# The mirror of Debian's archive that this machine's apt uses.
mirror=
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror=$(awk -v RS= '/(^|\n)Suites:[^\n]* bookworm( |\n|$)/ {
        if (match($0, /(^|\n)URIs: *[^ \n]+/)) { uri = substr($0, RSTART, RLENGTH); sub(/^\n?URIs: */, "", uri); print uri; exit }
    }' /etc/apt/sources.list.d/debian.sources)
fi
[ -n "$mirror" ] || mirror=$(sed 's/\[[^]]*\]//' /etc/apt/sources.list 2>/dev/null | awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }')
mirror=${mirror:-http://deb.debian.org/debian}

cache=$PWD/build-fresh-root
pristine=$cache/bookworm-minbase.tar
mkdir -p "$cache"
if [ ! -f "$pristine" ] || [ -n "$(find "$pristine" -mtime +30)" ]; then
    echo "== making a minimal Debian 12 root from $mirror (debootstrap)"
    started=$SECONDS
    # debootstrap cannot make a root in a path with a space (its chroot
    # calls split it): it works under /tmp, and only the tarball is kept.
    making=$(mktemp -d /tmp/swerve-debootstrap-XXXXXX)
    # debootstrap mounts in its root while it works: in a namespace of its
    # own, nothing of that can stay mounted.
    if ! unshare --mount --propagation private debootstrap --variant=minbase bookworm "$making/root" "$mirror" >"$making/log" 2>&1; then
        tail -n 20 "$making/log" >&2
        rm -rf --one-file-system "$making"
        fail "debootstrap failed"
    fi
    tar --numeric-owner -C "$making/root" -cf "$cache/making.tar" .
    mv "$cache/making.tar" "$pristine"
    rm -rf --one-file-system "$making"
    echo "made it in $((SECONDS - started)) s, kept as $pristine"
fi

work=$(mktemp -d /tmp/swerve-fresh-root-XXXXXX)
clean_up() {
    local status=$?
    trap - EXIT
    if grep -qF " $work/" /proc/self/mountinfo; then
        echo "FAIL: still mounted under $work:" >&2
        grep -F " $work/" /proc/self/mountinfo >&2
        status=1
    fi
    rm -rf --one-file-system "$work"
    exit $status
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP
unshare --mount --propagation private bash "$0" in-namespace "$work" "$pristine" "$mirror" "$deb" "$newer"
