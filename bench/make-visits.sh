#!/usr/bin/env bash
# Writes N typical visits as CSV to standard output: every condition the
# window can reach, positions as numbers, LF line ends, a fixed seed.
#   bench/make-visits.sh N
set -euo pipefail
n=${1:?usage: bench/make-visits.sh N}
exec mawk -v n="$n" 'BEGIN {
  srand(20261215);
  print "ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand,ContinueLifeSupport,TotalTimeOption,TwoCarers,Grade3Carer,TimeOfDayAddition,EstablishmentAddition";
  for (i = 0; i < n; i++) {
    kind = int(rand() * 3); band = ""; minutes = ""; life = ""; cont = ""; option = ""; two = "";
    if (kind == 0) {
      band = int(rand() * 9);
      if (band == 8) minutes = 240 + int(rand() * 760);
      if (rand() < 0.3) { cont = 1; option = int(rand() * 3) }
    } else if (kind == 1) {
      life = int(rand() * 2);
    }
    if (kind != 2 && rand() < 0.3) two = 1;
    three = rand() < 0.2 ? 1 : "";
    printf "%d,%s,%s,%s,%s,%s,%s,%s,%d,%d\n", kind, band, minutes, life, cont, option, two, three, int(rand() * 3), int(rand() * 4);
  }
}'
