#!/usr/bin/env bash
# Runs two builds of the command line's batch over the same inputs, in both
# encodings, and reports every input whose output or exit status differs.
#   scripts/compare-batch.sh OLD_CLI NEW_CLI INPUT...
# BATCH_OPTIONS adds options to both, e.g. "--max-record-bytes 48".
set -euo pipefail
old=${1:?usage: scripts/compare-batch.sh OLD_CLI NEW_CLI INPUT...}
new=${2:?}
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
differ=0
compared=0
for input in "$@"; do
  for encoding in utf-8 cp932; do
    set +e
    # shellcheck disable=SC2086
    "$old" batch --encoding "$encoding" ${BATCH_OPTIONS:-} < "$input" > "$tmp/old" 2>/dev/null; old_status=$?
    # shellcheck disable=SC2086
    "$new" batch --encoding "$encoding" ${BATCH_OPTIONS:-} < "$input" > "$tmp/new" 2>/dev/null; new_status=$?
    set -e
    compared=$((compared + 1))
    if [[ $old_status != "$new_status" ]] || ! cmp -s "$tmp/old" "$tmp/new"; then
      echo "differs ($encoding, status $old_status -> $new_status): $input"
      differ=$((differ + 1))
    fi
  done
done
echo "$compared runs compared, $differ differ"
[[ $differ -eq 0 ]]
