# The longest name of the table, 通院等乗降介助･3級･夜朝･事Ⅲ, by keys alone.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.15; done; }
click 290 108; xdotool key Escape; sleep 0.2
keys Down Down Down                              # ハ．通院等乗降介助
keys Tab Tab Tab Tab space                       # ３級介護訪問員
keys Tab Down Down                               # 夜間早朝の場合
keys Tab Down Down Down Down                     # 特定事業所加算Ⅲ
keys Return
sleep 0.5
