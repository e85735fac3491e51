#!/usr/bin/env bash
# Starts a program under a private Xvfb display and saves a PNG of its window.
#
#   scripts/screenshot.sh [-a ACTIONS] [-t TITLE] OUTPUT.png PROGRAM [ARGS...]
#
# -t  window title to wait for (default: the first window the program maps)
# -a  a bash file sourced once the window is up, with DISPLAY and WID (the
#     window id) set, to drive the window first (xdotool key/click ...)
# -m  include what opened over the window (a menu, a list): the screen
#     trimmed to what is drawn on it
set -euo pipefail

actions=""
title=""
menus=0
while getopts "a:t:m" opt; do
  case "$opt" in
    a) actions=$(realpath "$OPTARG") ;;
    t) title=$OPTARG ;;
    m) menus=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -ge 2 ]] || { sed -n '2,9p' "$0" >&2; exit 2; }
output=$1
shift

scripts_dir=$(dirname "$(realpath "$0")")
"$scripts_dir/install-deps.sh" xvfb x11-utils xdotool imagemagick

source "$scripts_dir/xvfb.sh"
start_xvfb
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
program_pid=$!

WID=""
for _ in $(seq 100); do
  if [[ -n "$title" ]]; then
    WID=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
  else
    WID=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)
  fi
  [[ -n "$WID" ]] && break
  sleep 0.1
done
[[ -n "$WID" ]] || { echo "no window appeared" >&2; exit 1; }
sleep 0.5

if [[ -n "$actions" ]]; then
  # shellcheck source=/dev/null
  source "$actions"
  sleep 0.5
fi

if [[ $menus -eq 1 ]]; then
  # The screen is black but for the window and what opened over it.
  import -window root -trim +repage "$output"
else
  import -window "$WID" "$output"
fi
echo "saved $output"
