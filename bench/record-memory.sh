#!/usr/bin/env bash
# The batch's peak memory against the size of the longest record, for
# records of every shape: one long cell, all commas, all quoted empty cells,
# and doubled quotes. The memory should stay a small multiple of the record.
#   bench/record-memory.sh [MiB ...]   (default: 8 63)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time python3 cmake ninja-build g++

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target ippatsumaru-cli >/dev/null
# IPPATSUMARU_CLI=path measures another build, e.g. an older one.
cli=${IPPATSUMARU_CLI:-$build/src/ippatsumaru-cli}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(8 63)

# The empty batch's own footprint, to take off.
printf 'ServiceKind,note\n0,x\n' >"$tmp/small.csv"
/usr/bin/time -o "$tmp/peak" -f '%M' "$cli" batch <"$tmp/small.csv" >/dev/null 2>&1 || true
base=$(tail -1 "$tmp/peak")
echo "the batch on a two-line file: $base KiB"
printf '%-28s %10s %12s %8s %8s\n' shape "record MiB" "peak KiB" "x record" seconds
for mib in "${sizes[@]}"; do
  for shape in long-cell commas quoted-empties doubled-quotes; do
    /usr/bin/python3 - "$shape" "$mib" >"$tmp/in.csv" <<'PY'
import sys
shape, mib = sys.argv[1], int(sys.argv[2])
n = mib << 20
unit = {"long-cell": "x", "commas": ",", "quoted-empties": '"",', "doubled-quotes": '""'}[shape]
body = unit * (n // len(unit))
if shape == "doubled-quotes":
    body = '"' + body[: n - 2] + '"'
out = sys.stdout
out.write("ServiceKind,note\n0,a\n0," + body + "\n0,b\n")
PY
    start=$EPOCHREALTIME
    /usr/bin/time -o "$tmp/peak" -f '%M' "$cli" batch <"$tmp/in.csv" >/dev/null 2>&1 || true
    stop=$EPOCHREALTIME
    peak=$(tail -1 "$tmp/peak")
    printf '%-28s %10s %12s %8.1f %8.2f\n' "$shape" "$mib" "$peak" \
      "$(echo "($peak - $base) / ($mib * 1024)" | bc -l)" "$(echo "$stop - $start" | bc -l)"
  done
done
