#!/usr/bin/env bash
# The Win32 window under Wine in the states of docs/screenshots/, saved as
# docs/screenshots/win32-*.png, and the Qt window and the Win32 one side by
# side after the same search (compare-win32-search.png). Needs the build of
# scripts/windows.sh and a Qt window (scripts/run.sh's build).
#   scripts/windows-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/windows/release/src/ippatsumaru.exe
# Pictures of the program as the tree now builds it, never an older one.
if [[ -f build/windows/release/build.ninja ]]; then cmake --build build/windows/release >/dev/null; else scripts/windows.sh; fi
actions=docs/screenshots/actions
shots=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wine}
for state in start search band8-continuation life-support hospital-ride keyboard-focus focused-list open-list code-finder time-entry largest-units longest-name; do
  {
    echo "source '$PWD/$actions/wine-frame.sh'"
    [[ -f "$actions/$state.sh" ]] && echo "source '$PWD/$actions/$state.sh'"
  } >"$tmp/$state.sh"
  menus=()
  [[ $state == open-list || $state == code-finder || $state == time-entry ]] && menus=(-m)
  scripts/screenshot.sh "${menus[@]}" -t 一発丸 -a "$tmp/$state.sh" "$shots/win32-$state.png" scripts/wine-run.sh "$exe"
done
# The tallest state at 144 DPI, on the same screen.
{
  echo "source '$PWD/$actions/wine-frame.sh'"
  echo "source '$PWD/$actions/largest-units.sh'"
} >"$tmp/dpi.sh"
WINE_DPI=144 scripts/screenshot.sh -t 一発丸 -a "$tmp/dpi.sh" "$shots/win32-largest-units-144dpi.png" scripts/wine-run.sh "$exe"
convert "$shots/search.png" -bordercolor white -border 8 \( "$shots/win32-search.png" -bordercolor white -border 8 \) \
  -gravity north +append "$shots/compare-win32-search.png"
echo "saved $shots/compare-win32-search.png"
