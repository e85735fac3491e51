#!/usr/bin/env bash
# Builds the page and measures its size and ready time, then its batch
# against the native Release command line (records per second, and the
# browser's peak memory on a file of about 100 MB), in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh chromium chromium-driver python3-selenium mawk libbenchmark-dev
scripts/web.sh >/dev/null
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_GUI=OFF -DIPPATSUMARU_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target ippatsumaru-cli >/dev/null
/usr/bin/python3 bench/page.py
IPPATSUMARU_CLI=$build/src/ippatsumaru-cli /usr/bin/python3 bench/page-batch.py
