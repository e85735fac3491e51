#!/usr/bin/env bash
# Builds a release build of the window and starts it (installs missing
# Debian packages first).
set -euo pipefail
cd "$(dirname "$0")/.."

# The window needs a desktop: say so before building it for nothing.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "scripts/run.sh: there is no display here (DISPLAY is not set), so the window cannot open. Start it" \
    "from a desktop session, open build/web/ippatsumaru.html (made by scripts/web.sh) in a browser, or use" \
    "the command line (scripts/test.sh builds build/sanitize/src/ippatsumaru-cli)." >&2
  exit 1
fi

scripts/install-deps.sh run

build=build/release
# Its own folder, and every setting said, so no other script's cache can
# leave it without the window.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_GUI=ON -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
exec "$build/src/ippatsumaru"
