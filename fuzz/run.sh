#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time on the
# committed corpus (fuzz/corpus/) and its seeds (fuzz/seeds/: for the
# workbooks, the month's as Calc and openpyxl save it), then merges what it
# found back into it minimised (-merge=1).
#   fuzz/run.sh [seconds per target, default 120] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

scripts/install-deps.sh clang libclang-rt-14-dev
scripts/install-deps.sh test

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DIPPATSUMARU_BUILD_GUI=OFF -DIPPATSUMARU_BUILD_TESTS=OFF -DIPPATSUMARU_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build"

targets=("${@:2}")
[[ ${#targets[@]} -gt 0 ]] || targets=(fuzz_whole_number fuzz_batch fuzz_cp932 fuzz_workbook)
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  committed="fuzz/corpus/$target"
  mkdir -p "$work" "$committed"
  cp -n "$committed"/* "$work"/ 2>/dev/null || true
  [[ -d "fuzz/seeds/$target" ]] && cp -n fuzz/seeds/"$target"/* "$work"/ 2>/dev/null || true
  echo "== $target for ${seconds}s"
  # A workbook is a zip of several parts: its inputs are longer.
  max_len=4096
  [[ $target == fuzz_workbook ]] && max_len=65536
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 "$work"
  # Keep only inputs that add coverage.
  "$build/fuzz/$target" -merge=1 "$committed" "$work" 2>&1 | tail -1
done
