#!/usr/bin/env bash
# Builds the browser page build/web/ippatsumaru.html: the lookup as one
# self-contained file that works offline from file://.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh emscripten cmake ninja-build python3
# Debian's Emscripten runs its helper scripts with node and needs acorn from here.
export NODE_PATH=/usr/share/nodejs
build=build/web
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_GUI=OFF \
  -DIPPATSUMARU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
echo "built $build/ippatsumaru.html ($(stat -c %s "$build/ippatsumaru.html") bytes)"
