# Helpers for scripts/screenshot.sh action files: positions are the window's
# client coordinates.
click() { xdotool mousemove --window "$WID" "$1" "$2" click 1; sleep 0.2; }
# Picks item `index` of the closed list at (x, y): open, close, then step down.
choose() {
  click "$1" "$2"
  xdotool key Escape; sleep 0.1
  for _ in $(seq 0 "$3"); do xdotool key Down; sleep 0.05; done
  sleep 0.2
}
type_text() { xdotool type --delay 50 "$1"; sleep 0.2; }
