source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# A body-care band list opened: it drops down below its box.
choose 290 108 0                             # イ．身体介護が中心
click 290 148; sleep 0.3                     # the band list, opened
