#!/usr/bin/env bash
# Writes N typical visits as an office keeps them: the visits of
# make-visits.sh with a client-name column first, the columns named in the
# window's words, list cells as the items' texts, ticks as ○, CR LF line
# ends (UTF-8; pipe it through iconv for CP932).
#   bench/make-office-visits.sh N
set -euo pipefail
n=${1:?usage: bench/make-office-visits.sh N}
"$(dirname "$0")/make-visits.sh" "$n" | exec mawk -F, 'BEGIN {
  split("イ．身体介護が中心,ロ．生活援助が中心,ハ．通院等乗降介助", kinds, ",");
  split("３０分未満,３０分以上１時間未満,１時間以上１時間半未満,１時間半以上２時間未満,２時間以上２時間半未満," \
        "２時間半以上３時間未満,３時間以上３時間半未満,３時間半以上４時間未満,４時間以上", bands, ",");
  split("３０分以上１時間未満,１時間以上", lives, ",");
  split(",夜間早朝の場合,深夜の場合", times, ",");
  split(",特定事業所加算Ⅰ,特定事業所加算Ⅱ,特定事業所加算Ⅲ", places, ",");
  split("佐藤 花子,髙橋 一郎,山﨑 幸子,田中 実,渡邉 健,伊藤 和子", names, ",");
}
NR == 1 {
  printf "利用者名,サービス内容,身体介護中心時間,身体介護中心提供時間,生活援助中心時間,引き続き生活援助," \
         "サービス提供全体時間,２人の介護員等,３級介護訪問員,時間帯加算,事業所加算\r\n";
  next
}
{
  printf "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\r\n", names[NR % 6 + 1], kinds[$1 + 1], $2 == "" ? "" : bands[$2 + 1], $3,
         $4 == "" ? "" : lives[$4 + 1], $5 == "1" ? "○" : "", $6, $7 == "1" ? "○" : "", $8 == "1" ? "○" : "",
         times[$9 + 1], places[$10 + 1];
}'
