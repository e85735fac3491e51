#!/usr/bin/env bash
# Writes the Windows Installer package of the programs in FOLDER (the window,
# the command line, the page and the read-me): wixl builds it from
# dist/windows/ippatsumaru.wxs, then tools/MsiTexts.cpp, cross-built and run
# under Wine, sets its Japanese texts (wixl writes none outside ASCII).
#   scripts/make-msi.sh FOLDER VERSION MSI-TEXTS.exe OUTPUT.msi
# VERSION: the package's, three numbers (1.0.0); a higher one upgrades.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 4 ]] || { sed -n '2,7p' "$0" >&2; exit 2; }
folder=$(realpath "$1")
version=$2
texts_tool=$(realpath "$3")
output=$(realpath -m "$4")
"$root/scripts/install-deps.sh" wixl wine wine64 >/dev/null
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-msi: the version must be three numbers, not $version" >&2; exit 2; }
# wixl takes the files' paths relative to where it runs.
(cd "$folder" && wixl -a x64 -D Version="$version" -D Source=. -o "$output" "$root/dist/windows/ippatsumaru.wxs") \
  2> >(grep -v 'GLib-GObject-WARNING\|^$' >&2)
"$root/scripts/wine-run.sh" "$texts_tool" "$(winepath -w "$output" 2>/dev/null)" \
  "$(winepath -w "$root/dist/windows/msi-texts.txt" 2>/dev/null)" </dev/null
echo "wrote $output ($(stat -c %s "$output") bytes)"
