source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
choose 290 108 2      # ハ．通院等乗降介助
