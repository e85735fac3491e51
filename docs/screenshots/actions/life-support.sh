source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
choose 290 108 1      # ロ．生活援助が中心
choose 290 148 1      # １時間以上
