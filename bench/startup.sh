#!/usr/bin/env bash
# Start-up time: from starting the process to its first window being exposed (offscreen
# platform), for the calculator's own start-up and for a minimal Qt 6 program that only shows an
# empty window; prints both medians and their ratio.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (default: build, 30 runs, after one warm-up each)
set -euo pipefail
build=${1:-build}
runs=${2:-30}
export QT_QPA_PLATFORM=offscreen

measure() {  # prints one start-up time in milliseconds
    local start shown
    start=$(date +%s%N)
    shown=$("$1" 2>/dev/null | head -n 1)
    awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.3f\n", (b - a) / 1e6 }'
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

program="$build/bench/startup_probe_program"
empty="$build/bench/startup_probe_empty"
for probe in "$program" "$empty"; do
    [ -x "$probe" ] || { echo "missing $probe: build first (make build)" >&2; exit 1; }
    measure "$probe" > /dev/null  # warm the file cache
done

: > /tmp/startup_program.$$
: > /tmp/startup_empty.$$
for _ in $(seq "$runs"); do  # interleaved, so both see the same machine load
    measure "$program" >> /tmp/startup_program.$$
    measure "$empty" >> /tmp/startup_empty.$$
done
p=$(median < /tmp/startup_program.$$)
e=$(median < /tmp/startup_empty.$$)
rm -f /tmp/startup_program.$$ /tmp/startup_empty.$$
echo "runs: $runs each, interleaved"
echo "calculator start-up to window shown, median: $p ms"
echo "empty Qt window start-up to window shown, median: $e ms"
echo "ratio: $(awk -v p="$p" -v e="$e" 'BEGIN { printf "%.2f\n", p / e }')"
