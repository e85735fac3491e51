#!/usr/bin/env bash
# Builds the page and measures its size and its ready time in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh chromium chromium-driver python3-selenium
scripts/web.sh >/dev/null
/usr/bin/python3 bench/page.py
