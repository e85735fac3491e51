source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
choose 290 108 0                                # イ．身体介護が中心
xdotool key ctrl+t; sleep 0.8                   # 時刻から入力…
type_text 18:30
xdotool key Tab; sleep 0.1
type_text 19:40                                 # 70 分、１時間以上１時間半未満、夜間早朝の場合
sleep 0.5
