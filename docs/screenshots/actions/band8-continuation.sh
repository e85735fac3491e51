source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
choose 290 108 0      # イ．身体介護が中心
choose 290 148 8      # ４時間以上
click 356 185         # minutes box
type_text 300
click 22 216          # 引き続き生活援助が中心である場合チェック (at 208)
choose 290 252 0      # first total-time option (list at 240)
