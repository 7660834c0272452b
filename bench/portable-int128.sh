#!/usr/bin/env bash
# The cost of the portable 128-bit integer: calc_bench (bench/CalcBench.cpp, as it is now) built
# three ways, -O2 -g as the RelWithDebInfo build: "before" with runtime/ and calc/ of a given
# revision, "native" with today's sources (the compiler's 128-bit type), and "plain" with
# today's sources as a compiler without that type sees them (the platform build
# x86_64-no-int128). The three run in turn, ROUNDS times, each with 9 repetitions; the table
# gives the median CPU time per calculation or per read of each benchmark over the rounds.
# Usage: bench/portable-int128.sh BEFORE_REVISION [ROUNDS] [OUT_DIR]   (x86-64 Linux, g++)
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: bench/portable-int128.sh BEFORE_REVISION [ROUNDS] [OUT_DIR]}
rounds=${2:-3}
out=${3:-build-portable-int128}
rm -rf "$out/before-src"
mkdir -p "$out/before-src"
git archive "$before" runtime calc | tar -x -C "$out/before-src"

build() {  # build NAME SOURCE_ROOT [FLAGS...]
  local name=$1 root=$2
  shift 2
  g++ -std=c++20 -O2 -g "$@" -I"$root" -I. bench/CalcBench.cpp "$root"/runtime/*.cpp "$root"/calc/*.cpp \
    -lbenchmark -lpthread -o "$out/calc_bench_$name"
}
build before "$out/before-src"
build native .
build plain . -U__SIZEOF_INT128__ -D__int128=no_128_bit_integer_on_this_platform

for round in $(seq "$rounds"); do
  for name in before native plain; do
    echo "round $round: $name" >&2
    "$out/calc_bench_$name" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
      --benchmark_format=json >"$out/$name.$round.json"
  done
done

python3 - "$out" "$rounds" <<'PY'
import json, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
names = ["before", "native", "plain"]
table = {}
for name in names:
    for r in range(1, rounds + 1):
        for b in json.load(open(f"{out}/{name}.{r}.json"))["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            per_read = b["per_read"] * 1e9
            table.setdefault(b["run_name"], {}).setdefault(name, []).append((b["cpu_time"], per_read))
print(f"{'benchmark':28}" + "".join(f"{n + ' ns (per read)':>24}" for n in names))
for bench, runs in table.items():
    cells = []
    for n in names:
        cpu = statistics.median(v[0] for v in runs[n])
        per = statistics.median(v[1] for v in runs[n])
        cells.append(f"{cpu:10.0f} ({per:6.1f})")
    print(f"{bench:28}" + "".join(f"{c:>24}" for c in cells))
PY
