#!/usr/bin/env bash
# Takes the README's screenshots from the real game:
#   docs/screenshots/play.png      a game in play, a few targets taken
#   docs/screenshots/gameover.png  the game-over screen
# It builds the game, runs it in a window on a virtual X display (Xvfb),
# steers with real key presses (xdotool) and captures the window (ImageMagick
# import). The captures are 320x240; the files are a 2x nearest-neighbour
# enlargement of them, every game pixel a 2x2 block.
#
# Steering: the script reads each capture's playfield for the blue ball,
# the grey target and the red enemies, and holds arrow keys for as long as
# the distance needs (the ball moves one pixel per frame). Between moves
# the ball stands still, so a slow look at the screen does not spoil aim.
# A game over while collecting targets starts the next game (Enter).
# For the game-over screen it parks the ball where an enemy was seen: every
# enemy bounces along a fixed line, so it comes back through that spot.
#
# SCREENSHOTS_TRACE=1 prints every move.
set -euo pipefail
cd "$(dirname "$0")/.."

out_dir=docs/screenshots
build_dir=build-screenshots

if [ "${1:-}" != --on-display ]; then
    bash tools/install-deps.sh test
    # A build of its own, without the tests, so that this works while
    # another build directory is half-configured.
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF
    fi
    cmake --build "$build_dir" --target swerve -j "$(nproc)"
    mkdir -p "$out_dir"
    # The overall limit is a backstop; every wait inside has its own.
    status=0
    timeout 600 xvfb-run -a -s "-screen 0 640x480x24" bash "$0" --on-display "$build_dir/swerve" || status=$?
    if [ $status -ne 0 ]; then
        [ $status -eq 124 ] && echo "screenshots: gave up after 10 minutes" >&2
        exit $status
    fi
    echo "wrote $out_dir/play.png and $out_dir/gameover.png"
    exit 0
fi

# ---- From here on: inside the virtual display, the game run from the repo
# root so that it finds img/.
game=$2
work=$(mktemp -d)
game_pid=
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "screenshots: $*" >&2
    if [ -s "$work/game.log" ]; then
        echo "screenshots: the game's output:" >&2
        sed 's/^/  /' "$work/game.log" >&2
    fi
    exit 1
}

# The playfield on the 320x240 screen.
field=230x230+85+5

# How many targets to take before the in-play capture (one enemy each).
wanted_pickups=5
# Pixels per second the ball moves, refined from each longer move.
rate=90

# Scaling 1 keeps the window at the game's own 320x240 under sdl12-compat
# (classic SDL ignores it). The game plays no sound.
SDL12COMPAT_WINDOW_SCALING=1 SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
game_pid=$!

window=
deadline=$((SECONDS + 20))
while [ -z "$window" ]; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited before opening its window"
    [ $SECONDS -lt $deadline ] || fail "the game's window did not appear within 20 s"
    window=$(timeout 1 xdotool search --sync --name '^swerve$' | head -n 1) || true
done
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" != 320 ] || [ "$HEIGHT" != 240 ]; then fail "the window is ${WIDTH}x$HEIGHT, not 320x240"; fi
timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the game's window"

trace() {
    [ -z "${SCREENSHOTS_TRACE:-}" ] || echo "  ${SECONDS}s: $*"
}

game_alive() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited unexpectedly"
}

# Captures the window into $work/shot.png and sets screen to play or over.
shot() {
    game_alive
    timeout 10 import -window "$window" "$work/shot.png" || fail "could not capture the window"
    local mean
    mean=$(convert "$work/shot.png" -crop "$field" +repage -format '%[fx:mean]' info:)
    # A white playfield averages close to 1; the game-over picture is dark.
    screen=$(awk -v m="$mean" 'BEGIN { print (m > 0.8) ? "play" : (m < 0.5) ? "over" : "other" }')
}

# From $work/shot.png: ball_x ball_y, target_x target_y (centres in
# playfield pixels, empty when not seen) and enemies ("x,y" centres).
read_field() {
    local line
    ball_x='' ball_y='' target_x='' target_y=''
    enemies=()
    while read -r -a line; do
        case ${line[0]} in
            ball) ball_x=${line[1]} ball_y=${line[2]} ;;
            target) target_x=${line[1]} target_y=${line[2]} ;;
            enemy) enemies+=("${line[1]},${line[2]}") ;;
        esac
    done < <(convert "$work/shot.png" -crop "$field" +repage -depth 8 \
                 -fuzz 10% -transparent white sparse-color:- | tr ' ' '\n' | awk -F '[,()]' '
        # x,y,srgba(r,g,b,a): only the pixels that are not playfield white.
        NF >= 6 {
            x = $1; y = $2; r = $4; g = $5; b = $6
            if (r >= 132 && r <= 148 && g >= 132 && g <= 148 && b >= 132 && b <= 148) {
                grow("t", x, y)
            } else if (b >= 100 && b > r + 60 && b > g + 30) {
                grow("b", x, y)
            } else if (r >= 100 && r > g + 60 && r > b + 60) {
                # One enemy: red pixels within 9 of the first one seen.
                for (k = 0; k < enemy_count; k++)
                    if (abs(x - first_x[k]) <= 9 && abs(y - first_y[k]) <= 9)
                        break
                if (k == enemy_count) {
                    first_x[k] = x; first_y[k] = y; enemy_count++
                }
                grow("e" k, x, y)
            }
        }
        function abs(v) { return v < 0 ? -v : v }
        function grow(id, x, y) {
            if (!(id in n)) { x0[id] = x1[id] = x; y0[id] = y1[id] = y }
            if (x < x0[id]) x0[id] = x
            if (x > x1[id]) x1[id] = x
            if (y < y0[id]) y0[id] = y
            if (y > y1[id]) y1[id] = y
            n[id]++
        }
        function centre(id) { return int((x0[id] + x1[id]) / 2 + 0.5) " " int((y0[id] + y1[id]) / 2 + 0.5) }
        END {
            if (n["b"] >= 10) print "ball", centre("b")
            if (n["t"] >= 20) print "target", centre("t")
            for (k = 0; k < enemy_count; k++)
                if (n["e" k] >= 6) print "enemy", centre("e" k)
        }')
}

# Holds the arrow keys that take the ball by (dx, dy) pixels: both keys for
# the diagonal part, then the longer axis alone. Learns the speed from it.
move_by() {
    local dx=$1 dy=$2 key_x='' key_y='' ax ay diagonal rest t1 t2
    ax=${dx#-} ay=${dy#-}
    [ "$dx" -gt 0 ] && key_x=Right
    [ "$dx" -lt 0 ] && key_x=Left
    [ "$dy" -gt 0 ] && key_y=Down
    [ "$dy" -lt 0 ] && key_y=Up
    [ -n "$key_x$key_y" ] || return 0
    if [ "$ax" -lt "$ay" ]; then diagonal=$ax rest=$((ay - ax)); else diagonal=$ay rest=$((ax - ay)); fi
    t1=$(awk -v p="$diagonal" -v r="$rate" 'BEGIN { printf "%.3f", p / r }')
    t2=$(awk -v p="$rest" -v r="$rate" 'BEGIN { printf "%.3f", p / r }')
    local from_x=$ball_x from_y=$ball_y
    if [ -n "$key_x" ] && [ -n "$key_y" ]; then
        xdotool keydown "$key_x" keydown "$key_y"
        sleep "$t1"
        if [ "$ax" -lt "$ay" ]; then xdotool keyup "$key_x"; else xdotool keyup "$key_y"; fi
        sleep "$t2"
        if [ "$ax" -lt "$ay" ]; then xdotool keyup "$key_y"; else xdotool keyup "$key_x"; fi
    else
        xdotool keydown "$key_x$key_y"
        sleep "$t2"
        xdotool keyup "$key_x$key_y"
    fi
    shot
    [ "$screen" = play ] || return 0
    read_field
    [ -n "$ball_x" ] || return 0
    # The longer axis took the whole hold; refine the speed from it.
    local wanted=$((ax > ay ? ax : ay)) moved
    moved=$(( ax > ay ? ball_x - from_x : ball_y - from_y ))
    moved=${moved#-}
    if [ "$wanted" -ge 40 ] && [ "$moved" -ge 10 ]; then
        rate=$(awk -v r="$rate" -v w="$wanted" -v m="$moved" \
            'BEGIN { r = r * m / w; if (r < 30) r = 30; if (r > 300) r = 300; printf "%d", r }')
    fi
}

# Presses Enter on the game-over screen and waits for the next game.
next_game() {
    xdotool key Return
    local deadline=$((SECONDS + 10))
    while :; do
        shot
        [ "$screen" = play ] && return 0
        [ $SECONDS -lt $deadline ] || fail "no new game within 10 s of pressing Enter"
        sleep 0.1
    done
}

# ---- The first game: wait for the playfield and the ball.
deadline=$((SECONDS + 20))
while :; do
    shot
    if [ "$screen" = play ]; then
        read_field
        [ -n "$ball_x" ] && [ -n "$target_x" ] && break
    fi
    [ $SECONDS -lt $deadline ] || fail "no playfield with a ball and a target within 20 s"
    sleep 0.2
done

# ---- Take targets until $wanted_pickups are taken in one game.
pickups=0
games=1
last_target=
deadline=$((SECONDS + 240))
while :; do
    [ $SECONDS -lt $deadline ] || fail "could not take $wanted_pickups targets in one game within 4 minutes ($games games)"
    shot
    if [ "$screen" = over ]; then
        next_game
        games=$((games + 1))
        pickups=0
        last_target=
        continue
    fi
    [ "$screen" = play ] || { sleep 0.1; continue; }
    read_field
    if [ -z "$ball_x" ] || [ -z "$target_x" ]; then
        sleep 0.1
        continue
    fi
    # A target moves only when it is taken.
    if [ -n "$last_target" ]; then
        read -r lx ly <<<"$last_target"
        dx=$((target_x - lx)) dy=$((target_y - ly))
        if [ "${dx#-}" -gt 12 ] || [ "${dy#-}" -gt 12 ]; then
            pickups=$((pickups + 1))
        fi
    fi
    last_target="$target_x $target_y"
    if [ "$pickups" -ge "$wanted_pickups" ]; then
        convert "$work/shot.png" -filter point -resize 200% \
            -strip -define png:exclude-chunks=date,time PNG24:"$out_dir/play.png"
        echo "in play: $pickups targets taken, ${#enemies[@]} enemies seen (game $games)"
        break
    fi
    trace "game $games, $pickups taken: ball $ball_x,$ball_y target $target_x,$target_y, ${#enemies[@]} enemies, $rate px/s"
    move_by $((target_x - ball_x)) $((target_y - ball_y))
done

# ---- Park the ball on an enemy's line until one runs into it.
deadline=$((SECONDS + 120))
while [ "$screen" != over ]; do
    [ $SECONDS -lt $deadline ] || fail "no game over within 2 minutes"
    shot
    [ "$screen" = over ] && break
    read_field
    if [ -z "$ball_x" ] || [ ${#enemies[@]} -eq 0 ]; then
        sleep 0.1
        continue
    fi
    # The enemy nearest the ball. Its corner and the ball's coincide when
    # the ball's centre is one pixel right of and below the enemy's.
    best='' best_d=''
    for e in "${enemies[@]}"; do
        ex=${e%,*} ey=${e#*,}
        d=$(( (ex - ball_x) * (ex - ball_x) + (ey - ball_y) * (ey - ball_y) ))
        if [ -z "$best_d" ] || [ "$d" -lt "$best_d" ]; then best=$e best_d=$d; fi
    done
    ex=${best%,*} ey=${best#*,}
    trace "ball $ball_x,$ball_y to the enemy at $ex,$ey"
    move_by $((ex + 1 - ball_x)) $((ey + 1 - ball_y))
    # An enemy crosses the whole field and back in about 5 s.
    wait_until=$((SECONDS + 6))
    while [ "$screen" != over ] && [ $SECONDS -lt $wait_until ]; do
        sleep 0.2
        shot
    done
done

# The picture is drawn once and stays; capture it again after a moment.
sleep 0.3
shot
[ "$screen" = over ] || fail "the game-over screen went away before its capture"
convert "$work/shot.png" -filter point -resize 200% \
    -strip -define png:exclude-chunks=date,time PNG24:"$out_dir/gameover.png"
echo "game over captured"

# ---- Escape quits from the game-over screen.
xdotool key Escape
deadline=$((SECONDS + 10))
while kill -0 "$game_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the game did not exit within 10 s of pressing Escape"
    sleep 0.1
done
status=0
wait "$game_pid" || status=$?
game_pid=
echo "the game exited (status $status)"
