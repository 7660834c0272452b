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

{
    echo "tag,insulation,vessel,wall_factor,opening,medium,t,q,Do,L,h,Po,Pw,K,M,Z,T,k,phi,hv,rho"
    awk -v rows="$rows" 'BEGIN {
        for (n = 0; n < rows; n++) {
            pw = 0.5 + (n % 97) * 0.1
            if (n % 3 == 0)      printf "G-%d,0,0,,2,0,100,400,2,10,,1.0,%g,0.65,29,1,20,1.4,0.5,2,\n", n, pw
            else if (n % 3 == 1) printf "S-%d,1,1,0,0,1,,2257,3.2,6.5,,,%g,,18,1,200,1.3,,,\n", n, pw
            else                 printf "L-%d,1,2,2,1,2,,400,2,,5,0.5,%g,0.65,29,1,20,1.4,,2,1000\n", n, pw
        }
    }'
} >"$scratch/cases.csv"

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
