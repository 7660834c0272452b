#!/usr/bin/env bash
# Start-up time to the first painted frame, side by side in one run: the calculator, a Qt 6
# window with one Chinese label (the floor for any window with Chinese text: font database and
# CJK face), an empty Qt 6 window, and SpeedCrunch (Debian's Qt 5 calculator) when installed.
# Each is the wall time from spawning the process to its exit, which the preloaded
# first_frame_exit library makes happen right after the first frame is painted (offscreen
# platform); the timer waits with a blocking waitpid() and runs the programs in alternation,
# turning the order each round.
# The timer and its programs run pinned to one core at a time, once on each core the script may
# use: on a shared machine the cores need not be equally fast (another tenant on a sibling
# thread), and unpinned alternation lets the scheduler put the same program on the same core
# round after round, so that a ratio would compare cores rather than programs. Prints, for each
# core, the medians and the calculator's ratios to the others.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (default: build, 30 runs each, after one warm-up)
set -euo pipefail
build=${1:-build}
runs=${2:-30}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive number, not '$runs'" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen

timer="$build/bench/startup_spawn_timer"
preload="$build/bench/first_frame_exit.so"
programs=("calculator=$build/app/safety-valve-calc"
          "one Chinese label=$build/bench/startup_probe_chinese_label"
          "empty Qt 6 window=$build/bench/startup_probe_empty")
speedcrunch=$(command -v speedcrunch || true)
[ -n "$speedcrunch" ] && programs+=("SpeedCrunch=$speedcrunch")
for f in "$timer" "$preload" "${programs[@]#*=}"; do
    [ -e "$f" ] || { echo "missing $f: build first (make build)" >&2; exit 1; }
done

# The cores this script may run on, as taskset lists them ("0-1", "0,2-3").
cores=$(taskset -pc $$ | sed 's/.*: *//' | tr ',' ' ' |
        awk '{ for (i = 1; i <= NF; ++i) { n = split($i, r, "-"); if (n == 1) print r[1];
               else for (c = r[1]; c <= r[2]; ++c) print c } }')
echo "runs: $runs each, alternating, the order turned each round; wall time from spawn to exit after the first painted frame (offscreen)"
[ -n "$speedcrunch" ] || echo "(SpeedCrunch is not installed: apt-get install speedcrunch to compare with it)"
for core in $cores; do
    results=$(LD_PRELOAD="$(realpath "$preload")" taskset -c "$core" "$timer" "$runs" "${programs[@]}")
    echo "core $core:"
    printf '%s\n' "$results" | awk -F'\t' '{ printf "  %-20s median %6.1f ms\n", $2, $1 }'
    printf '%s\n' "$results" | awk -F'\t' '
        NR == 1 { calc = $1; next }
        { printf "  calculator / %-20s %.2f\n", $2, calc / $1 }'
done
