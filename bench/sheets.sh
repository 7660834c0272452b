#!/usr/bin/env bash
# Wall time and peak memory of the plant-wide calculation sheets (--batch … --sheets OUT.pdf):
# tables of gas, steam and liquid cases in turn, each size run RUNS times, run as a user runs it
# (no display). The rows are spooled and painted one sheet at a time, so the peak should stay
# nearly flat from the smaller table to the larger one.
# Wall time depends on what else the machine runs; the CPU time (user + system) of the program
# much less so: both are quoted.
# Two builds side by side (before and after a change): BUILD_DIR,OTHER_BUILD_DIR; their runs
# alternate as the sizes do.
# Usage: bench/sheets.sh [BUILD_DIR[,BUILD_DIR…]] [ROWS...]   (defaults: build 100 1000; RUNS=3)
set -euo pipefail
builds=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000)
runs=${RUNS:-3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for rows in "${sizes[@]}"; do
    "$(dirname "$0")/plant-table.sh" "$rows" >"$scratch/plant-$rows.csv"
done

# Per run: wall time and the child's peak resident set (getrusage of that child alone).
python3 - "$builds" "$scratch" "$runs" "${sizes[@]}" <<'PY'
import os, statistics, subprocess, sys, time
builds, scratch, runs = sys.argv[1].split(","), sys.argv[2], int(sys.argv[3])
sizes = [int(s) for s in sys.argv[4:]]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
results = {(b, rows): ([], [], []) for b in range(len(builds)) for rows in sizes}
for _ in range(runs):
    for rows in sizes:  # alternated, so that every size and build sees the same machine
        for b, build in enumerate(builds):
            pdf = f"{scratch}/plant-{rows}-{b}.pdf"
            start = time.monotonic()
            child = subprocess.Popen([f"{build}/app/safety-valve-calc", "--batch", f"{scratch}/plant-{rows}.csv",
                                      "--sheets", pdf, "--output", f"{scratch}/results-{rows}.csv"], env=env)
            _, status, usage = os.wait4(child.pid, 0)
            seconds = time.monotonic() - start
            if status != 0:
                sys.exit(f"{build}, {rows} rows: exit status {status}")
            results[(b, rows)][0].append(seconds)
            results[(b, rows)][1].append(usage.ru_maxrss / 1024)
            results[(b, rows)][2].append(usage.ru_utime + usage.ru_stime)
for rows in sizes:
    for b, build in enumerate(builds):
        seconds, peaks, cpu = results[(b, rows)]
        pdf = f"{scratch}/plant-{rows}-{b}.pdf"
        pages = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        pages = next((line.split()[-1] for line in pages.splitlines() if line.startswith("Pages:")), "?")
        size = os.path.getsize(pdf) / 1024 / 1024
        print(f"{build}: {rows} sheets: median {statistics.median(seconds):.1f} s wall "
              f"({min(seconds):.1f}–{max(seconds):.1f}), {rows / statistics.median(seconds):.1f} sheets/s; "
              f"CPU {statistics.median(cpu):.1f} s, {rows / statistics.median(cpu):.1f} sheets/s; "
              f"peak RSS median {statistics.median(peaks):.1f} MiB, {pages} pages, {size:.1f} MiB PDF")
PY
