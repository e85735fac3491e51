#!/usr/bin/env bash
# Release build with the benchmarks; runs them, then streams ten million
# generated visits through the batch command and reports its peak memory.
#   bench/run.sh [benchmark options, e.g. --benchmark_filter=Search]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh libbenchmark-dev time gawk
scripts/install-deps.sh test

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_GUI=OFF -DIPPATSUMARU_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build"

taskset -c 0 "$build/bench/ippatsumaru_bench" "$@"

rows=${ROWS:-10000000}
echo "batch over $rows generated rows:"
gawk -v n="$rows" 'BEGIN {
  print "visit,ServiceKind,BodyCareBand,BodyCareMinutes,TwoCarers,TimeOfDayAddition";
  for (i = 0; i < n; i++) printf "%d,0,%d,%s,%s,%s\n", i, i % 9, (i % 9 == 8 ? "300" : ""), (i % 2 ? "true" : ""), (i % 3 ? "" : "夜間早朝の場合");
}' | /usr/bin/time -f "  peak memory %M KiB, %e s elapsed" "$build/src/ippatsumaru-cli" batch > /dev/null 2>/dev/null
