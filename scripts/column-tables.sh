#!/usr/bin/env bash
# Writes the table of the month file's columns, as `batch --columns`
# prints it, into the README and the Windows read-me in place of the one
# they show (a test holds them to the program).
#   scripts/column-tables.sh [path of ippatsumaru-cli]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/sanitize/src/ippatsumaru-cli}
table=$(ASAN_OPTIONS=detect_leaks=0 "$cli" batch --columns)
/usr/bin/python3 - "$table" <<'PY'
import re, sys
table = sys.argv[1].rstrip("\n") + "\n"
for path, indent in (("README.md", ""), ("dist/windows/README.txt", "  ")):
    text = open(path, encoding="utf-8").read()
    lines = text.split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith(indent + "| 列（日本語）"))
    end = start
    while end < len(lines) and lines[end].startswith(indent + "|"):
        end += 1
    new = [indent + l for l in table.rstrip("\n").split("\n")]
    open(path, "w", encoding="utf-8").write("\n".join(lines[:start] + new + lines[end:]))
PY
