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
                  python3-selenium firefox-esr imagemagick locales xvfb x11-utils xdotool) ;;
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
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "Installing these packages needs root: run this command as root, or install sudo first" >&2
    echo "(as root: apt-get install ${missing[*]})." >&2
    exit 1
  fi
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
