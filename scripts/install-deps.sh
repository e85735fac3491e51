#!/usr/bin/env bash
# Installs Debian packages, only those that are missing; apt-get update runs
# only when something is.
# Usage: scripts/install-deps.sh run|test|PACKAGE...
#   run   what building and starting the program needs
#   test  that and the test framework
set -euo pipefail

common=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-vlgothic fonts-ipafont-gothic)
case "${1:-}" in
  run)  packages=("${common[@]}") ;;
  test) packages=("${common[@]}" libgtest-dev qt6-translations-l10n emscripten python3 chromium chromium-driver
                  python3-selenium locales) ;;
  "")   echo "usage: $0 run|test|PACKAGE..." >&2; exit 2 ;;
  *)    packages=("$@") ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
