#!/usr/bin/env bash
# The batch as a user runs it beside the bare calculation, in one run: a seeded table of ROWS
# cases with every input column (bench/full-table.py: identity, selections, fields, the
# cross-check's options, the chosen valve) through `safety-valve-calc --batch IN -o OUT`, and the
# bare calculation's rate (batch_bench's BareCalculation: one RunCalculation a row on the
# headless binding), taken in turn RUNS times. Prints each median in rows per second and the
# batch's share of the bare rate, by wall time (what a user waits) and by CPU time (what the
# bare benchmark counts; the same on a quiet machine).
# With BASELINE, another build's program (e.g. a copy of the program before a change) runs in
# the same rotation over the same table, and both are shown side by side; their output tables
# are compared byte for byte.
# Usage: bench/batch_cli.sh [BUILD_DIR] [ROWS] [RUNS] [BASELINE]   (defaults: build 1000000 5)
set -euo pipefail
build=${1:-build}
rows=${2:-1000000}
runs=${3:-5}
baseline=${4:-}
here=$(dirname "$0")
program=$build/app/safety-valve-calc
bare=$build/bench/batch_bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 "$here/full-table.py" "$rows" >"$scratch/cases.csv"

python3 - "$program" "$bare" "$scratch" "$rows" "$runs" "$baseline" <<'PY'
import json, os, statistics, subprocess, sys, time

program, bare, scratch, rows, runs, baseline = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
table = os.path.join(scratch, "cases.csv")
programs = [("batch", program)] + ([("baseline", baseline)] if baseline else [])


def batch(path, out):
    """Wall and CPU seconds of one batch run (the child's user + system time)."""
    start = time.monotonic()
    with open(os.path.join(scratch, "stderr.txt"), "wb") as err:
        child = subprocess.Popen([path, "--batch", table, "-o", out], stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{path} --batch ended with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def bare_rate():
    """Rows per second of the bare calculation (Google Benchmark counts CPU time)."""
    result = subprocess.run([bare, "--benchmark_filter=^BareCalculation$", "--benchmark_min_time=1",
                             "--benchmark_format=json"], check=True, capture_output=True, text=True)
    return json.loads(result.stdout)["benchmarks"][0]["items_per_second"]


times = {name: {"wall": [], "cpu": []} for name, _ in programs}
bares = []
for run in range(runs):
    for name, path in (programs if run % 2 == 0 else programs[::-1]):
        wall, cpu = batch(path, os.path.join(scratch, name + ".csv"))
        times[name]["wall"].append(wall)
        times[name]["cpu"].append(cpu)
    bares.append(bare_rate())

bare_median = statistics.median(bares)
print(f"{rows:,} rows with every column, {runs} runs in turn, medians:")
print(f"  bare calculation      {bare_median:>12,.0f} rows/s")
for name, _ in programs:
    wall = statistics.median(times[name]["wall"])
    cpu = statistics.median(times[name]["cpu"])
    print(f"  {name:<9} wall {wall:6.2f} s {rows / wall:>10,.0f} rows/s (x{rows / wall / bare_median:.2f} of bare)"
          f" | CPU {cpu:6.2f} s {rows / cpu:>10,.0f} rows/s (x{rows / cpu / bare_median:.2f} of bare)")
if baseline:
    same = open(os.path.join(scratch, "batch.csv"), "rb").read() == open(os.path.join(scratch, "baseline.csv"), "rb").read()
    print("  output tables: " + ("identical" if same else "DIFFERENT"))
    if not same:
        sys.exit(1)
PY
