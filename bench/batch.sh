#!/usr/bin/env bash
# The batch against its floor, on one core: records per second of the
# Release command line and lines per second of mawk copying the same lines
# with a fixed 35-byte result appended, their ratio, and the batch's peak
# memory over ten million streamed rows. Once for UTF-8 and once for a CP932
# file (a carried column of Japanese names) read with --encoding cp932, and
# the same two for a month file as an office keeps it (make-office-visits.sh:
# the columns and cells in the window's words, a name column, CR LF).
#   bench/batch.sh [records, default 1000000] [runs, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-1000000}
runs=${2:-7}
scripts/install-deps.sh mawk time bc libc-bin util-linux cmake ninja-build g++ libbenchmark-dev

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_BUILD_GUI=OFF -DIPPATSUMARU_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target ippatsumaru-cli >/dev/null
# IPPATSUMARU_CLI=path measures another build on the same files, e.g. an older one.
cli=${IPPATSUMARU_CLI:-$build/src/ippatsumaru-cli}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Adds a carried column of names, so the CP932 reader meets two-byte text.
with_names() {
  mawk 'BEGIN { split("佐藤 髙橋 山﨑 田中 渡邉 伊藤", names, " ") }
        NR == 1 { print "利用者," $0; next }
        { print names[NR % 6 + 1] " 様," $0 }'
}
bench/make-visits.sh "$records" >"$tmp/utf-8.csv"
bench/make-visits.sh "$records" | with_names | iconv -f UTF-8 -t CP932 >"$tmp/cp932.csv"
bench/make-office-visits.sh "$records" >"$tmp/office-utf-8.csv"
iconv -f UTF-8 -t CP932 <"$tmp/office-utf-8.csv" >"$tmp/office-cp932.csv"

# The name column for a pipe of its own, below.
declare -f with_names >"$tmp/with-names.sh"
printf '#!/usr/bin/env bash\n. "%s"\nwith_names\n' "$tmp/with-names.sh" >"$tmp/with-names"
chmod +x "$tmp/with-names"

suffix=',ok,111322,ShintaiKaigo3-2nin,1460,'
[[ ${#suffix} -eq 35 ]] || { echo "the floor's suffix must be 35 bytes" >&2; exit 1; }

# Wall time in seconds of one run of a command reading a file, on core 0.
seconds() {
  local input=$1
  shift
  local start=$EPOCHREALTIME
  taskset -c 0 "$@" <"$input" >/dev/null 2>&1 || [[ $? -eq 1 ]]
  local stop=$EPOCHREALTIME
  echo "$stop - $start" | bc -l
}

rate() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }
median() { sort -g | mawk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for shape in utf-8 cp932 office-utf-8 office-cp932; do
  encoding=${shape#office-}
  file=$tmp/$shape.csv
  # The batch and the floor take turns, so both meet the same load; the
  # ratio is the median of the runs' own ratios.
  : >"$tmp/batch" >"$tmp/floor" >"$tmp/ratio"
  for ((r = 0; r < runs; r++)); do
    b=$(seconds "$file" "$cli" batch --encoding "$encoding")
    f=$(seconds "$file" mawk -v s="$suffix" '{ print $0 s }')
    echo "$b" >>"$tmp/batch"
    echo "$f" >>"$tmp/floor"
    echo "$f / $b" | bc -l >>"$tmp/ratio"
  done
  megarecords="$records / 1000000"
  echo "$shape, $records records, $(stat -c %s "$file") bytes, $runs runs each on one core, medians:"
  echo "  batch   $(rate "$megarecords" "$(median <"$tmp/batch")") M records/s"
  echo "  mawk    $(rate "$megarecords" "$(median <"$tmp/floor")") M lines/s"
  echo "  ratio   $(median <"$tmp/ratio" | xargs printf '%.2f') (batch rate / mawk rate, run by run)"
  case $shape in
    utf-8) make=(bench/make-visits.sh 10000000) ;;
    cp932) make=(sh -c 'bench/make-visits.sh 10000000 | "$0" | iconv -f UTF-8 -t CP932' "$tmp/with-names") ;;
    office-utf-8) make=(bench/make-office-visits.sh 10000000) ;;
    office-cp932) make=(sh -c 'bench/make-office-visits.sh 10000000 | iconv -f UTF-8 -t CP932') ;;
  esac
  "${make[@]}" |
    taskset -c 0 /usr/bin/time -o "$tmp/peak" -f '%M' "$cli" batch --encoding "$encoding" >/dev/null 2>&1 || true
  peak=$(tail -1 "$tmp/peak")
  echo "  peak memory over 10,000,000 streamed rows: $peak KiB"
done
