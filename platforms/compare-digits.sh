#!/usr/bin/env bash
# The same random calculations (platforms/RandomCalculations.cpp) on Linux (g++) and on
# Windows' C runtime (MinGW-w64 under Wine): how many cases differ in any result text, error or
# math-library error, and the first few differences. Needs the packages of make test-platforms.
# Usage: platforms/compare-digits.sh [CASES] [OUT_DIR]   (default 300000, build-compare-digits)
set -euo pipefail
cd "$(dirname "$0")/.."
cases=${1:-300000}
out=${2:-build-compare-digits}
mkdir -p "$out"
touch "$out/CMakeCache.txt"  # marks the folder that holds the Wine prefix (platforms/wine-run.sh)
sources=(platforms/RandomCalculations.cpp runtime/*.cpp props/*.cpp calc/*.cpp)
g++ -std=c++20 -O2 -I. "${sources[@]}" -o "$out/random_calculations"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -I. "${sources[@]}" -o "$out/random_calculations.exe"
"$out/random_calculations" "$cases" >"$out/linux.txt"
platforms/wine-run.sh "$out/random_calculations.exe" "$cases" | tr -d '\r' >"$out/windows.txt"
differing=$(diff "$out/linux.txt" "$out/windows.txt" | grep -c '^<' || true)
echo "$differing of $cases calculations differ between Linux and Windows"
diff "$out/linux.txt" "$out/windows.txt" | head -n 12 || true
