#!/usr/bin/env bash
# The browser's pace against the desktop's: plays FRAMES frames (1000 unless
# given) of an untouched game in headless Chromium and in the desktop build
# under Xvfb, RUNS times each (3 unless set), alternating, and prints the
# frames per second of both, their ratio (medians), the browser's rate from
# its hundredth frame on (past compiling and warming up), the time from navigation
# to the browser's first frame, and the site's size; then the browser
# again with its CPU slowed by each factor in SLOWDOWNS ("4 6" unless set:
# 4 stands for a mid-range phone, 6 for a low-end one, as Chromium's own
# tools call them), against the same desktop figures and against the
# browser's own unslowed rate. A measurement, not a test: the machine's
# load moves the figures.
#   bash tools/web-bench.sh [FRAMES]
#   SLOWDOWNS="6" RUNS=5 bash tools/web-bench.sh 1000
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000}
runs=${RUNS:-3}
# SLOWDOWN, its old name, still gives a single factor.
slowdowns=${SLOWDOWNS:-${SLOWDOWN:-4 6}}

bash tools/install-deps.sh play web browser test
bash tools/web.sh build >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target swerve >/dev/null
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/browser --no-audit --no-fund >/dev/null

# Results and the desktop's frame clock go in a folder without spaces:
# LD_PRELOAD splits on them.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# shellcheck disable=SC2046 # pkg-config's flags are separate words
g++ -std=c++17 -O2 -Wall -Wextra -Werror -shared -fPIC $(pkg-config --cflags sdl) \
    bench/flip_clock.cpp -o "$out/flip_clock.so" -ldl
echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== $(chromium --version 2>/dev/null | head -n 1); emcc $(emcc --version 2>/dev/null | head -n 1 | grep -o '[0-9]*\.[0-9]*\.[0-9]*' | head -n 1)"
# The machine's own speed, before and after: a shared machine's processor
# can run a good deal slower for minutes at a time, and every figure below
# with it.
speed() {
    echo "== $1: a fixed JavaScript loop took $(node -e 'const t = Date.now(); let x = 0;
for (let i = 0; i < 3e8; i++) x += i % 7; process.stdout.write(String(Date.now() - t + x * 0))') ms"
}
speed before
# The desktop game, ended by the preloaded clock after the frames.
desktop() {
    SWERVE_BENCH_FRAMES=$frames LD_PRELOAD=$out/flip_clock.so SDL_AUDIODRIVER=dummy "$@" ./build/swerve
}
for run in $(seq "$runs"); do
    node bench/browser/bench.js build-web/site "$frames" | tee -a "$out/browser" | sed "s/^/browser $run: /"
    for slowdown in $slowdowns; do
        node bench/browser/bench.js build-web/site "$frames" "$slowdown" | tee -a "$out/slow$slowdown" |
            sed "s/^/browser, CPU slowed ${slowdown}x $run: /"
    done
    # In a window of the console's size (DESKTOP_SCALE=3 gives tools/play.sh's
    # window, which Xvfb scales in software at several ms a frame).
    desktop env SDL12COMPAT_WINDOW_SCALING="${DESKTOP_SCALE:-1}" SDL12COMPAT_SCALE_METHOD=nearest \
        xvfb-run -a -s "-screen 0 1280x1024x24" | tee -a "$out/desktop" | sed "s/^/desktop $run: /"
    # With no display at all: the delay and the frame's own work alone.
    desktop env SDL_VIDEODRIVER=dummy | tee -a "$out/bare" | sed "s/^/desktop, no display $run: /"
done

median() { grep -o "$1" | grep -o '^[0-9.]*' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fps() { median '[0-9.]* frames per second' <"$out/$1"; }
bytes=$(du -sb build-web/site | cut -f1)
echo
echo "median of $runs runs of $frames frames:"
for browser in browser $(printf 'slow%s ' $slowdowns); do
    label=browser
    [ "$browser" != browser ] && label="browser, CPU slowed ${browser#slow}x"
    for reference in desktop bare; do
        awk -v b="$(fps $browser)" -v d="$(fps $reference)" -v name="$reference" -v label="$label" 'BEGIN {
            printf "%s %.2f fps, %s %.2f fps, browser / desktop %.3f\n", label, b,
                name == "bare" ? "desktop without a display" : "desktop under Xvfb", d, b / d }'
    done
done
later() { grep -o 'to [0-9]*: [0-9.]* fps' | sed 's/^to [0-9]*: //' | median '[0-9.]* fps'; }
first() { median '[0-9]* ms after' <"$out/$1"; }
echo "from the hundredth frame on: browser $(later <"$out/browser") fps"
echo "first frame in the browser: $(first browser) ms after navigation"
for slowdown in $slowdowns; do
    awk -v s="$(fps slow$slowdown)" -v b="$(fps browser)" -v n="$slowdown" -v later="$(later <"$out/slow$slowdown")" \
        -v first="$(first slow$slowdown)" 'BEGIN {
        printf "CPU slowed %sx: first frame %s ms after navigation; %.2f fps, %.3f of the unslowed browser; " \
               "from the hundredth frame on %s fps\n", n, first, s, s / b, later }'
done
echo "site: $bytes bytes ($(cd build-web/site && echo *))"
speed after
