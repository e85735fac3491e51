#!/usr/bin/env bash
# Regenerates src/text/Cp932Tables.inc from the C library's CP932 converter.
# Only needed if the tables must change; the generated file is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$tmp/generate" scripts/cp932/GenerateTables.cpp
"$tmp/generate" > "$tmp/Cp932Tables.inc"
mv "$tmp/Cp932Tables.inc" src/text/Cp932Tables.inc
echo "wrote src/text/Cp932Tables.inc"
