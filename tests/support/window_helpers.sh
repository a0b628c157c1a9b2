# What the tests of the game in a real X window share, sourced by them: a
# fresh Xvfb display, the game's window found, screenshots read pixel by
# pixel, waits on what the screen shows, and Escape that must end the game.
# A script that sources it sets `window` (the game's window id) and `shot`
# (where screenshots go) before it captures.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require_tools "DEBIAN PACKAGES" TOOL...: fails naming the missing tools.
require_tools() {
    local packages=$1 tool
    local missing=()
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "missing ${missing[*]} (Debian packages $packages; tools/test.sh installs them)"
}

# Runs a command on a display of its own, a fresh Xvfb with one screen of
# WIDTHxHEIGHT, and returns the command's status; the server is stopped and
# gone before this returns.
#   on_fresh_display WIDTHxHEIGHT COMMAND...
# Xvfb picks a display number that no server listens on and writes it out
# once it listens itself (-displayfd); the command starts once the display
# answers a client that holds this server's cookie, and no other server
# would take that cookie. (xvfb-run -a takes the first number without a
# lock file, and once the game it started found no display there.) The
# server does not reset when its last client leaves (-noreset): a client
# connecting while it resets after that first answer loses its connection.
on_fresh_display() {
    local size=$1
    shift
    require_tools "xvfb, xauth, x11-utils" Xvfb xauth xdpyinfo mcookie
    local dir cookie server number status=0 deadline=$((SECONDS + 20))
    dir=$(mktemp -d /tmp/swerve-display-XXXXXX)
    cookie=$(mcookie)
    stop_server() {
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        rm -rf "$dir"
    }
    give_up() {
        echo "Xvfb said:" >&2
        cat "$dir/log" >&2
        stop_server
        fail "$1"
    }
    # The server takes every cookie in its file, whatever display the entry
    # names; clients look for their display's own entry, added below.
    xauth -q -f "$dir/auth" add :65535 . "$cookie" 2>/dev/null
    : >"$dir/number"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -auth "$dir/auth" 3>"$dir/number" >"$dir/log" 2>&1 &
    server=$!
    until read -r number <"$dir/number"; do
        kill -0 "$server" 2>/dev/null || give_up "Xvfb ended before it listened"
        [ $SECONDS -lt $deadline ] || give_up "Xvfb did not listen within 20 s"
        sleep 0.05
    done
    xauth -q -f "$dir/auth" add ":$number" . "$cookie"
    until DISPLAY=:$number XAUTHORITY=$dir/auth xdpyinfo >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || give_up "display :$number did not answer within 20 s"
        sleep 0.05
    done
    DISPLAY=:$number XAUTHORITY=$dir/auth "$@" || status=$?
    stop_server
    return $status
}

# Runs the calling script again, with the given arguments, on a display of
# its own; SWERVE_WINDOW_TEST_DISPLAY tells it that it is there.
#   run_on_fresh_display WIDTHxHEIGHT ARGUMENT...
run_on_fresh_display() {
    local size=$1
    shift
    on_fresh_display "$size" env SWERVE_WINDOW_TEST_DISPLAY=1 bash "$0" "$@"
}

# What a game in the test's window runs with: the display's own video driver
# at 1x, no sound device, and no leak report (the game leaves its pictures
# to the end of the process; a preloaded library comes before the
# sanitizer's runtime).
use_game_environment() {
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=1
    export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0
}

# Pictures of one colour each, in colours that stay exact on a 16-bit screen:
# the background cyan, the game-over picture magenta, the player blue, the
# enemies red and the digits black.
draw_solid_pictures() {
    local folder=$1 digit
    mkdir -p "$folder"
    solid() { convert -size "$2" "xc:$3" "PNG24:$folder/$1"; }
    solid fons.jpg 320x240 '#00FFFF'
    solid gameover.jpg 320x240 '#FF00FF'
    solid bola.png 10x10 '#0000FF'
    solid boles.png 8x8 '#FF0000'
    for digit in 0 1 2 3 4 5 6 7 8 9; do solid "$digit.png" 15x30 '#000000'; done
}

# Prints the id of the game's window once it shows, within 20 s. A search
# can trip over a window that closes while it looks (a window manager's own,
# or the last game's), so it is tried again until it finds one.
game_window() {
    local deadline=$((SECONDS + 20)) found
    until found=$(xdotool search --name '^swerve$' 2>/dev/null | head -n 1) && [ -n "$found" ]; do
        [ $SECONDS -lt $deadline ] || fail "no window named swerve"
        sleep 0.05
    done
    echo "$found"
}

capture() { import -window "$window" "$shot" 2>/dev/null; }

# The colour of one pixel of the last capture, as #RRGGBB.
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# Whether two #RRGGBB colours match, give or take the rounding of the 16-bit
# screen's colours to the window's 24 bits (8 steps a channel, or as given).
near() {
    local channel limit=${3:-8}
    for channel in 1 3 5; do
        local a=$((16#${1:$channel:2})) b=$((16#${2:$channel:2}))
        [ $((a > b ? a - b : b - a)) -le "$limit" ] || return 1
    done
}

# Whether pixel X,Y of the last capture is the given colour.
is_colour() {
    local seen
    seen=$(pixel "$1" "$2")
    [ -n "$seen" ] && near "$seen" "$3"
}

# Whether pixel X,Y of the last capture shows anything: a window is black
# until the game's first flip.
drawn() {
    local seen
    seen=$(pixel "$1" "$2")
    [ -n "$seen" ] && [ "$seen" != '#000000' ]
}

# wait_until WHAT COMMAND...: until the command holds, for at most 20 s.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "gave up waiting until $what"
        sleep 0.05
    done
}

# A fresh capture, then the check: for wait_until.
shows() { capture && "$@"; }

# The pause sign: a dark square with two white bars in the playfield's middle.
paused() { is_colour 200 120 '#202030' && is_colour 188 120 '#FFFFFF' && is_colour 212 120 '#FFFFFF'; }

has_ended() { ! kill -0 "$1" 2>/dev/null; }

# quit_with_escape PID [not-ours]: Escape must end the game within 20 s.
# Started by this shell, it must end with status 0 (away from the console
# there is no launcher); a game that is not this shell's child ("not-ours",
# started by a desktop's launcher) can only be seen to end.
quit_with_escape() {
    local pid=$1 status=0
    xdotool key Escape
    wait_until "the game ends after Escape" has_ended "$pid"
    [ "${2:-}" = not-ours ] || wait "$pid" || status=$?
    [ $status -eq 0 ] || fail "the game ended with status $status"
}
