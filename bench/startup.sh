#!/usr/bin/env bash
# Start-up time to the first painted frame, side by side in one run: the calculator, a Qt 6
# window with one Chinese label (the floor for any window with Chinese text: font database and
# CJK face), an empty Qt 6 window, and SpeedCrunch (Debian's Qt 5 calculator) when installed.
# Each is the wall time from spawning the process to its exit, which the preloaded
# first_frame_exit library makes happen right after the first frame is painted (offscreen
# platform); the timer waits with a blocking waitpid() and runs the programs in alternation.
# Prints the medians and the calculator's ratios to the others.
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

results=$(LD_PRELOAD="$(realpath "$preload")" "$timer" "$runs" "${programs[@]}")
echo "runs: $runs each, alternating; wall time from spawn to exit after the first painted frame (offscreen)"
[ -n "$speedcrunch" ] || echo "(SpeedCrunch is not installed: apt-get install speedcrunch to compare with it)"
printf '%s\n' "$results" | awk -F'\t' '{ printf "  %-20s median %6.1f ms\n", $2, $1 }'
printf '%s\n' "$results" | awk -F'\t' '
    NR == 1 { calc = $1; next }
    { printf "  calculator / %-20s %.2f\n", $2, calc / $1 }'
