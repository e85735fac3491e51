#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest, window tests included, with no display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIPPATSUMARU_SANITIZE=ON >/dev/null
cmake --build "$build"

# Any sanitizer report fails its test. Leaks inside Qt's and fontconfig's own
# libraries are suppressed by library name; ours are not.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
