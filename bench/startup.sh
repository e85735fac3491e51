#!/usr/bin/env bash
# Builds the window and a bare Qt window in Release and times their start-up
# to the first paint under Xvfb, 30 alternating starts each (RUNS=N to change).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/install-deps.sh xvfb libbenchmark-dev
build=build/bench-startup
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target timed_window bare_window
/usr/bin/python3 bench/startup.py "$build"
