#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, and
# the browser page, and runs every test through CTest: window tests with no
# display, the page in headless Chromium. Then the same for Windows: the
# program cross-built with mingw-w64, its tests under Wine in a Japanese
# locale, the Win32 window on a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
# The page's accessibility audit, axe-core, as the lock file pins it (the
# one npm package, for the tests alone). A machine's own npm serves; where
# there is none, Debian's.
command -v npm >/dev/null || scripts/install-deps.sh npm
[[ -f tests/web/audit/node_modules/axe-core/axe.min.js ]] ||
  (cd tests/web/audit && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

build=build/sanitize
windows=build/windows-tests
logs=build/test-logs
mkdir -p "$logs" "$windows"

# One Wine server for the whole run, its services started here, away from
# the tests' output (they would hold it open): starting them for each test
# costs seconds. Wine keeps its server's sockets in a folder of the
# temporary folder, which it leaves behind: for the Wine commands, that is
# a folder of the build.
export WINEPREFIX=$PWD/$windows/wine
wine_tmp=$PWD/$windows/tmp
mkdir -p "$wine_tmp"
trap 'jobs -p | xargs -r kill 2>/dev/null || true; TMPDIR=$wine_tmp WINEPREFIX=$PWD/$windows/wine wineserver -k 2>/dev/null || true' EXIT
start_wine() {
  export TMPDIR=$wine_tmp
  scripts/wine-run.sh cmd /c exit </dev/null
  wineserver -k || true
  wineserver -p </dev/null
  # Started here without a display, Wine's desktop process turns every
  # window away until it gives up a second or two later; wine-run.sh returns
  # once it has gone, and the window tests start on their own X servers.
  scripts/wine-run.sh cmd /c exit </dev/null
}
# Made while the programs build: making a prefix mostly waits. So does much
# of the page's build (its configure and its final link use one core), which
# runs beside the native build for the same reason.
start_wine >"$logs/wine.log" 2>&1 &
wine_started=$!
scripts/web.sh >"$logs/web.log" 2>&1 &
web_built=$!
finish() {
  local what=$1 pid=$2
  if ! wait "$pid"; then
    cat "$logs/$what.log"
    echo "$what failed" >&2
    exit 1
  fi
}

# Line tables are all a sanitizer's report needs, and they build faster than
# full debug information.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DIPPATSUMARU_SANITIZE=ON \
  -DIPPATSUMARU_UNITY=ON -DIPPATSUMARU_WERROR=ON -DIPPATSUMARU_WEB_PAGE="$PWD/build/web/ippatsumaru.html" >/dev/null
cmake --build "$build"
finish web "$web_built"
cat "$logs/web.log"

# The toolchain is read only when the build folder is made; given again,
# CMake warns that it went unused.
toolchain=()
[[ -f "$windows/CMakeCache.txt" ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
cmake -S . -B "$windows" -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DIPPATSUMARU_WERROR=ON -DIPPATSUMARU_NATIVE_CLI="$PWD/$build/src/ippatsumaru-cli" >/dev/null
cmake --build "$windows"
finish wine "$wine_started"

# Any sanitizer report fails its test. Leaks inside Qt's and fontconfig's own
# libraries are suppressed by library name; ours are not.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# Without a session's runtime folder Qt makes one in the temporary folder and
# leaves it there: the tests get one in the build.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR=$PWD/build/runtime
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi

# The Windows tests mostly wait on Wine and X: they run beside the others.
windows_log=$logs/windows-tests.log
TMPDIR=$wine_tmp ctest --test-dir "$windows" --output-on-failure -j 3 >"$windows_log" 2>&1 &
windows_tests=$!
native_status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || native_status=$?
# The month file's job and box under ThreadSanitizer, built apart.
tsan_status=0
(unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; scripts/tsan.sh) >"$logs/tsan.log" 2>&1 || tsan_status=$?
echo "== The month file's job and box under ThreadSanitizer"
if [[ $tsan_status -eq 0 ]]; then tail -n 6 "$logs/tsan.log"; else cat "$logs/tsan.log"; fi
windows_status=0
wait "$windows_tests" || windows_status=$?
echo "== Windows, under Wine"
cat "$windows_log"
[[ $native_status -eq 0 && $windows_status -eq 0 && $tsan_status -eq 0 ]]
