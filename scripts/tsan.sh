#!/usr/bin/env bash
# The month file's job and the Qt window's month-file box under
# ThreadSanitizer: the job stopped at every stage, the box stopped by keys
# at every moment, offscreen and on a private X server. The test command
# runs it; alone it needs the packages that command installs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tsan
# Optimised a little: the box's tests wait on a run of a few seconds.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DIPPATSUMARU_TSAN=ON \
  -DIPPATSUMARU_UNITY=ON -DIPPATSUMARU_WERROR=ON >/dev/null
cmake --build "$build" --target monthfile_tests window_tests
# Qt's own libraries are not built for the sanitizer: what they do inside
# is not watched, only what our code does. Any report fails the run.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1:halt_on_error=1:exitcode=66"
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR=$PWD/build/runtime
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi
"$build/tests/batch/monthfile_tests" --gtest_brief=1
QT_QPA_PLATFORM=offscreen "$build/tests/gui/window_tests" --gtest_brief=1 --gtest_filter='CodeFinderBoxTest.AMonthFile*'
QT_QPA_PLATFORM=xcb /usr/bin/python3 tests/x11/with_xvfb.py "$build/tests/gui/window_tests" --gtest_brief=1 \
  --gtest_filter='CodeFinderBoxTest.AMonthFile*'
