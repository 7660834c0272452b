#!/usr/bin/env bash
# Whether the program's own power and sine (runtime/ExactMath.cpp) are correctly rounded: COUNT
# random arguments (platforms/RoundingSample.cpp) against a 300-bit evaluation by Python's
# mpmath (Debian's python3-mpmath, or pip's). Prints how many results are not the nearest double, with the first
# few, and how close to a halfway point between two doubles the exact values came.
# Usage: platforms/check-rounding.sh [COUNT] [OUT_DIR]   (default 100000, build-check-rounding)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
out=${2:-build-check-rounding}
mkdir -p "$out"
g++ -std=c++20 -O2 -ffp-contract=off -I. platforms/RoundingSample.cpp runtime/ExactMath.cpp -o "$out/rounding_sample"
"$out/rounding_sample" "$count" >"$out/sample.txt"
python3 - "$out/sample.txt" <<'PY'
import math
import sys

import mpmath

mpmath.mp.prec = 300
wrong, lines, closest = [], 0, None
for line in open(sys.argv[1]):
    lines += 1
    f = line.split()
    args = [float.fromhex(v) for v in f[1:-1]]
    got = float.fromhex(f[-1])
    exact = mpmath.power(mpmath.mpf(args[0]), mpmath.mpf(args[1])) if f[0] == "pow" else mpmath.sin(mpmath.mpf(args[0]))
    nearest = float(exact)  # mpmath rounds to nearest
    if got != nearest:
        wrong.append(line.strip())
    # distance of the exact value from the nearest halfway point, in units of the last place
    ulp = abs(mpmath.mpf(math.nextafter(nearest, math.inf)) - mpmath.mpf(nearest))
    off = abs(abs((exact - mpmath.mpf(nearest)) / ulp) - mpmath.mpf(0.5))
    closest = off if closest is None or off < closest else closest
print(f"{len(wrong)} of {lines} results are not the nearest double")
for w in wrong[:10]:
    print("  " + w)
print(f"the exact value closest to a halfway point lay {mpmath.nstr(closest, 3)} units in the last place from it")
PY
