#!/usr/bin/env bash
# A month kept in a workbook against its CSV export, on one core: the
# seconds of the Release command line coding a workbook of N visits
# (make-workbook.py, saved again by LibreOffice Calc) beside itself, and coding the same sheet saved as CSV
# by LibreOffice Calc; their ratio (best of the runs, run in turn); and the
# peak memory of the workbook's run at N and at 4 N visits, which grows with
# one row and the shared strings, not with the sheet.
#   bench/workbook.sh [visits, default 100000] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-100000}
runs=${2:-5}
scripts/install-deps.sh time util-linux cmake ninja-build g++ zlib1g-dev libminizip-dev libexpat1-dev \
  python3-openpyxl libreoffice-calc-nogui

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target ippatsumaru-cli >/dev/null
cli=${IPPATSUMARU_CLI:-$build/src/ippatsumaru-cli}
core=${BENCH_CORE:-1}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Written by openpyxl, then saved by Calc, as an office's spreadsheet saves
# a workbook (shared strings, the sheet's range stated); and Calc's own CSV
# of its first sheet, in UTF-8, cells as shown.
calc() { soffice -env:UserInstallation=file://"$tmp/profile" --headless --convert-to "$1" --outdir "$2" "$3" >/dev/null 2>&1; }
mkdir -p "$tmp/written"
for n in "$records" $((records * 4)); do
  /usr/bin/python3 bench/make-workbook.py "$n" "$tmp/written/visits-$n.xlsx"
  calc 'xlsx:Calc MS Excel 2007 XML' "$tmp" "$tmp/written/visits-$n.xlsx"
done
calc 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' "$tmp" "$tmp/visits-$records.xlsx"
csv=$tmp/visits-$records.csv

seconds() {  # the command's elapsed seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
best_book=999 best_csv=999
for _ in $(seq "$runs"); do
  rm -f "$tmp"/visits-"$records"_*
  b=$(seconds taskset -c "$core" "$cli" batch "$tmp/visits-$records.xlsx")
  c=$(seconds taskset -c "$core" sh -c "'$cli' batch < '$csv' > /dev/null")
  best_book=$(echo "if ($b < $best_book) $b else $best_book" | bc)
  best_csv=$(echo "if ($c < $best_csv) $c else $best_csv" | bc)
done
echo "workbook of $records visits: $(printf '%.3f' "$best_book") s; its CSV export: $(printf '%.3f' "$best_csv") s;" \
  "ratio $(echo "scale=2; $best_book / $best_csv" | bc)"
for n in "$records" $((records * 4)); do
  rm -f "$tmp"/visits-"$n"_*
  kib=$(/usr/bin/time -f %M -o "$tmp/peak" "$cli" batch "$tmp/visits-$n.xlsx" >/dev/null 2>&1; cat "$tmp/peak")
  echo "peak memory, $n visits: $kib KiB ($(stat -c %s "$tmp/visits-$n.xlsx") bytes of workbook)"
done
