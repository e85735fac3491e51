#!/usr/bin/env bash
# Runs a Windows program under Wine as a Japanese Windows would: code page
# 932 for the ANSI side, Japanese dialogs. The prefix is the build's own
# (WINEPREFIX, by default build/windows-tests/wine), made on first use;
# WINE_DPI=120 (or another) runs it in a copy of that prefix whose screen
# has that many dots per inch.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/windows-tests/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

# Makes prefix $1 once, however many callers ask at the same time; $2 is
# what to do in a new one.
make_prefix() {
  local prefix=$1
  [[ -f "$prefix/system.reg" ]] && return
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f "$prefix/system.reg" ]]; then
    "$2" "$prefix"
  fi
  flock -u 9
}

new_prefix() {
  WINEPREFIX=$1 wineboot -i >/dev/null 2>&1
  # No window manager runs on the tests' X server: Wine would wait two
  # seconds for one at every window it closes.
  WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  WINEPREFIX=$1 wineserver -w
}

dpi_prefix() {
  cp -a "$WINEPREFIX" "$1.new"
  WINEPREFIX=$1.new wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$WINE_DPI" /f >/dev/null 2>&1
  WINEPREFIX=$1.new wineserver -w
  mv "$1.new" "$1"
}

make_prefix "$WINEPREFIX" new_prefix
if [[ -n "${WINE_DPI:-}" && "$WINE_DPI" != 96 ]]; then
  make_prefix "$WINEPREFIX-dpi$WINE_DPI" dpi_prefix
  export WINEPREFIX=$WINEPREFIX-dpi$WINE_DPI
fi
[[ -n "${DISPLAY:-}" ]] && exec wine "$@"

# Run with no display, Wine starts a desktop process on the prefix that
# turns away every window until it gives up, a second or two after the
# program has ended: the run ends once it has gone, so that a window test
# which takes the prefix next does not meet it.
status=0
wine "$@" || status=$?
for _ in $(seq 100); do
  desktop=0
  for pid in $(pgrep -f 'explorer.exe /desktop' || true); do
    grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$pid/environ" 2>/dev/null && desktop=1
  done
  [[ $desktop -eq 0 ]] && break
  sleep 0.1
done
exit "$status"
