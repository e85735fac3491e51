source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The kind chosen with the keyboard: the focused list shows its item in the
# selection colours.
xdotool windowfocus "$WID"; xdotool mousemove --window "$WID" 5 5; sleep 0.3
xdotool key Down; sleep 0.3                  # イ．身体介護が中心
