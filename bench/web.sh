#!/bin/sh
# The batch under node (WebAssembly) beside the desktop program's, over the same table, and one
# calculation's rate in WebAssembly beside native: runs taken in turn, medians.
#   bench/web.sh BUILD_DIR WEB_DIR [ROWS] [RUNS]
# BUILD_DIR holds the desktop build (app/safety-valve-calc, bench/calc_rate), WEB_DIR the web
# build (svc.mjs, calc_rate.js). The table is bench/full-table.py's, seeded.
set -eu
build=${1:?BUILD_DIR}
web=${2:?WEB_DIR}
rows=${3:-20000}
runs=${4:-7}
here=$(dirname "$0")
exec python3 - "$build" "$web" "$rows" "$runs" "$here" <<'PY'
import os, resource, statistics, subprocess, sys, tempfile, time

build, web, rows, runs, here = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
env = dict(os.environ, LC_ALL="C.UTF-8")
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)
programs = {"desktop": [os.path.join(build, "app", "safety-valve-calc")],
            "node": ["node", os.path.join(web, "svc.mjs")]}


def timed(command, **kwargs):
    """Wall and CPU seconds (user + system of the child) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env, **kwargs)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


with tempfile.TemporaryDirectory(prefix="svc-web-bench-") as tmp:
    table = os.path.join(tmp, "plant.csv")
    with open(table, "wb") as f:
        subprocess.run([sys.executable, os.path.join(here, "full-table.py"), str(rows)], stdout=f, check=True)
    times = {name: [] for name in programs}
    outputs = {}
    for run in range(runs):
        order = list(programs) if run % 2 == 0 else list(reversed(programs))
        for name in order:
            out = os.path.join(tmp, name + ".csv")
            times[name].append(timed(programs[name] + ["--batch", table, "-o", out]))
            outputs[name] = open(out, "rb").read()
    same = outputs["desktop"] == outputs["node"]
    print(f"batch of {rows} rows, {runs} runs each in turn, medians (results byte-identical: {same})")
    med = {}
    for name in programs:
        wall = statistics.median(t[0] for t in times[name])
        cpu = statistics.median(t[1] for t in times[name])
        med[name] = (wall, cpu)
        print(f"  {name:8} wall {wall:7.3f} s  cpu {cpu:7.3f} s  {rows / wall:9.0f} rows/s")
    print(f"  node / desktop: wall {med['node'][0] / med['desktop'][0]:.2f}, cpu {med['node'][1] / med['desktop'][1]:.2f}")

    # One calculation: each program prints its median time per calculation of each case.
    rate = {"native": [os.path.join(build, "bench", "calc_rate")],
            "wasm": ["node", os.path.join(web, "calc_rate.js")]}
    per = {name: {} for name in rate}
    results = {}
    for run in range(runs):
        order = list(rate) if run % 2 == 0 else list(reversed(rate))
        for name in order:
            text = subprocess.run(rate[name] + ["5", "4000"], check=True, env=env, capture_output=True).stdout.decode()
            for line in text.splitlines():
                case, ns, *shown = line.split()
                per[name].setdefault(case, []).append(float(ns))
                results.setdefault(case, {})[name] = shown
    print(f"one calculation, {runs} runs each in turn of 5 rounds of 4000, medians")
    for case in per["native"]:
        native = statistics.median(per["native"][case])
        wasm = statistics.median(per["wasm"][case])
        agree = results[case]["native"] == results[case]["wasm"]
        print(f"  {case:28} native {native / 1000:7.2f} µs  wasm {wasm / 1000:7.2f} µs  wasm/native {wasm / native:5.2f}"
              f"  (same results: {agree})")
PY
