source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
click 290 108; xdotool key Escape; sleep 0.2     # the window takes the keys
xdotool key ctrl+f; sleep 0.8                   # コードから探す…
type_text 111322                                # 身体介護3･2人･夜朝
sleep 0.5
