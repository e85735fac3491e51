#!/usr/bin/env bash
# Release build with the benchmarks; runs them, then streams ten million
# generated visits through the batch command and reports its peak memory.
#   bench/run.sh [benchmark options, e.g. --benchmark_filter=Search]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh libbenchmark-dev time mawk
scripts/install-deps.sh test

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_GUI=OFF -DIPPATSUMARU_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build"

taskset -c 0 "$build/bench/ippatsumaru_bench" "$@"

rows=${ROWS:-10000000}
echo "batch over $rows generated rows:"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
bench/make-visits.sh "$rows" |
  /usr/bin/time -o "$report" -f "  peak memory %M KiB, %e s elapsed" "$build/src/ippatsumaru-cli" batch >/dev/null 2>&1 ||
  true
tail -1 "$report"
