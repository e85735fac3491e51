source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
choose 290 108 2                               # ハ．通院等乗降介助
click 200 299                                  # コード検索 (buttons at 285)
xdotool mousemove --window "$WID" 380 45 click 3; sleep 0.5   # right-click the unit count
