#!/usr/bin/env bash
# Peak memory and wall time of a batch over a large table: ROWS rows of gas, steam and liquid
# cases in turn, CSV in and CSV out, run as a user runs it. The table streams through, so the
# peak stays flat however many rows there are.
# Usage: bench/batch_memory.sh [BUILD_DIR] [ROWS]   (defaults: build 1000000)
set -euo pipefail
build=${1:-build}
rows=${2:-1000000}
program=$build/app/safety-valve-calc
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$(dirname "$0")/plant-table.sh" "$rows" >"$scratch/cases.csv"

# Peak resident set of the child in KiB (getrusage), and the wall time.
python3 - "$program" "$scratch/cases.csv" "$scratch/results.csv" "$rows" <<'PY'
import resource, subprocess, sys, time
program, table, out, rows = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
start = time.monotonic()
subprocess.run([program, "--batch", table, "--output", out], check=True)
seconds = time.monotonic() - start
peak_mib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"{rows} rows: {seconds:.1f} s wall, {rows / seconds:,.0f} rows/s, peak RSS {peak_mib:.1f} MiB")
PY
wc -l <"$scratch/results.csv" | awk '{ print $1 - 1 " result rows" }'
