source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# One search with the keyboard alone, then the focus on the unit count. The
# pointer rests on the window so that it has the keyboard (no window manager).
xdotool windowfocus "$WID"; xdotool mousemove --window "$WID" 5 5; sleep 0.3
xdotool key Down; sleep 0.3                  # イ．身体介護が中心
for _ in 1 2 3 4; do xdotool key Tab; sleep 0.05; done
xdotool key Down Down Down; sleep 0.3        # １時間以上１時間半未満
xdotool key Tab Tab space; sleep 0.1         # ２人の介護員等の場合チェック
xdotool key Tab Down Down; sleep 0.1         # 夜間早朝の場合
xdotool key Return; sleep 0.3                # search
for _ in 1 2 3 4 5 6; do xdotool key shift+Tab; sleep 0.05; done   # back to the unit count
