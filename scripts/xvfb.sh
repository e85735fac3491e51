# Sourced by the scripts that need a private X display: starts Xvfb on a
# free display (it picks one itself and writes its number to fd 3), and sets
# `display` and `xvfb_pid`.
start_xvfb() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.05; done
  display=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
}
