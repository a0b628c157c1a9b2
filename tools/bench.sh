#!/usr/bin/env bash
# Measures what a frame costs. Installs what is missing, builds the
# benchmarks in Release, runs them (each five times, in random order, the
# summary taking medians), then counts a frame's instructions with callgrind
# for the console estimate. Arguments go to the benchmark, for instance
#   bash tools/bench.sh --benchmark_filter=Frame
# SWERVE_BENCH_CALLGRIND=0 skips the callgrind part.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh bench

dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF -DSWERVE_BENCHMARKS=ON
cmake --build "$dir" -j "$(nproc)" --target frame_bench frame_cost recording_bench

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
"$dir/bench/frame_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
# What recording a game in the browser's build adds to a frame.
"$dir/bench/recording_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

[ "${SWERVE_BENCH_CALLGRIND:-1}" = 0 ] && exit 0

# callgrind counts only playFrames: the given number of frames, without
# start-up. The console's ARM920T runs about one instruction per cycle at
# best, so instructions / 200 MHz is a lower bound on its time per frame.
frames=200
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Inclusive instruction count of one function in a callgrind profile, or of
# the whole profile for "PROGRAM TOTALS". awk reads the table to its end:
# leaving at the first match would end callgrind_annotate with SIGPIPE, which
# pipefail turns into the script's failure.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" |
        awk -v name="$2" '
            found { next }
            name == "PROGRAM TOTALS" && /PROGRAM TOTALS/ { gsub(",", "", $1); print $1; found = 1 }
            index($0, ":" name "(") { gsub(",", "", $1); print $1; found = 1 }
            END { if (!found) print 0 }'
}

count() { # mode enemies -> profile file
    local file="$out/$1-$2.out"
    valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
        --toggle-collect=playFrames "$dir/bench/frame_cost" "$1" "$2" "$frames" >/dev/null 2>"$out/log" ||
        { cat "$out/log" >&2; exit 1; }
    echo "$file"
}

echo
echo "== callgrind: instructions per frame, mean of $frames frames"
echo
echo "| enemies | instructions per frame | at 200 MHz (ms) | in blits | in fills | bare SDL instructions | ratio |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for enemies in 1 100; do
    game=$(count game "$enemies")
    bare=$(count bare "$enemies")
    total=$(inclusive "$game" "PROGRAM TOTALS")
    blits=$(inclusive "$game" blitPicture)
    clear=$(inclusive "$game" clearPlayfield)
    target=$(inclusive "$game" drawTarget)
    bareTotal=$(inclusive "$bare" "PROGRAM TOTALS")
    awk -v n="$enemies" -v f="$frames" -v t="$total" -v b="$blits" -v c="$clear" -v g="$target" -v bt="$bareTotal" 'BEGIN {
        if (t == 0 || bt == 0) { print "callgrind counted nothing" > "/dev/stderr"; exit 1 }
        printf "| %d | %.0f | %.2f | %.1f %% | %.1f %% | %.0f | %.3f |\n",
            n, t / f, t / f / 200e6 * 1000, 100 * b / t, 100 * (c + g) / t, bt / f, t / bt }'
done
