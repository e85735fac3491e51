#!/usr/bin/env bash
# Builds a release build of the window and starts it (installs missing
# Debian packages first).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

build=build/release
# Its own folder, and every setting said, so no other script's cache can
# leave it without the window.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_GUI=ON -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
exec "$build/src/ippatsumaru"
