#!/usr/bin/env bash
# Builds and runs bench/ReaderChoice.cpp: this reader against Boost.Multiprecision's
# cpp_bin_float (halfway texts vs strtold, then speed, medians of 9 repetitions). x86-64 only;
# needs libboost-dev and libbenchmark-dev.
# Usage: bench/reader-choice.sh [OUT_DIR]   (default: build-reader-choice)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-reader-choice}
mkdir -p "$out"
g++ -std=c++20 -O2 -I. bench/ReaderChoice.cpp runtime/Extended.cpp runtime/NumberText.cpp \
  -lbenchmark -lpthread -o "$out/reader_choice"
"$out/reader_choice" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
