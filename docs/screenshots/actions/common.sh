# Helpers for scripts/screenshot.sh action files: positions are the window's
# client coordinates. CLIENT_DX and CLIENT_DY: where the client area starts
# in the X window, where the program draws its own frame (Wine does).
click() {
  xdotool mousemove --window "$WID" "$(($1 + ${CLIENT_DX:-0}))" "$(($2 + ${CLIENT_DY:-0}))" click 1
  sleep 0.2
}
# Picks item `index` of the closed list at (x, y): open, close, then step down.
choose() {
  click "$1" "$2"
  xdotool key Escape; sleep 0.1
  for _ in $(seq 0 "$3"); do xdotool key Down; sleep 0.05; done
  sleep 0.2
}
type_text() { xdotool type --delay 50 "$1"; sleep 0.2; }
