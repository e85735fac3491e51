source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
choose 290 108 0      # イ．身体介護が中心
choose 290 148 2      # １時間以上１時間半未満
click 24 216          # ２人の介護員等の場合チェック (Panel3 at 208)
choose 290 292 1      # 夜間早朝の場合
click 200 384         # コード検索 (buttons at 370)
