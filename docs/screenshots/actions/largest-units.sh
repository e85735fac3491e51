# The largest unit count, 12,262, by keys alone: イ, ４時間以上, 999 minutes,
# 引き続き with its third option, 2人, 深夜, 事Ⅰ. The tallest state too.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.15; done; }
click 290 108; xdotool key Escape; sleep 0.2     # the kind list takes the keys
keys Down                                        # イ．身体介護が中心
keys Tab Tab Tab Tab Down Down Down Down Down Down Down Down Down   # ４時間以上
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab             # round to the minutes box
type_text 999
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space                 # 引き続き生活援助が中心
keys Tab Down Down Down                                            # its third option
keys shift+Tab shift+Tab shift+Tab shift+Tab space                 # ２人の介護員等
keys Tab Down Down Down                                            # 深夜の場合
keys Tab Down Down                                                 # 特定事業所加算Ⅰ
keys Return
sleep 0.5
