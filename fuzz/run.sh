#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time.
#   fuzz/run.sh [seconds per target, default 120]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

scripts/install-deps.sh clang libclang-rt-14-dev
scripts/install-deps.sh test

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DIPPATSUMARU_BUILD_GUI=OFF -DIPPATSUMARU_BUILD_TESTS=OFF -DIPPATSUMARU_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build"

for target in fuzz_whole_number fuzz_batch; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  [[ -d "fuzz/seeds/$target" ]] && cp -n fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "== $target for ${seconds}s"
  (cd "$build" && "fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "corpus/$target")
done
