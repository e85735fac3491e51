#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, and
# the browser page, and runs every test through CTest: window tests with no
# display, the page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

# The browser page first: its tests run in the same CTest run.
scripts/web.sh

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIPPATSUMARU_SANITIZE=ON -DIPPATSUMARU_WERROR=ON \
  -DIPPATSUMARU_WEB_PAGE="$PWD/build/web/ippatsumaru.html" >/dev/null
cmake --build "$build"

# Any sanitizer report fails its test. Leaks inside Qt's and fontconfig's own
# libraries are suppressed by library name; ours are not.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
