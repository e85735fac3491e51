#!/usr/bin/env bash
# Installs Debian packages, only those that are missing; apt-get update runs
# only when something is.
# Usage: scripts/install-deps.sh [--list] run|test|PACKAGE...
#   run     what building and starting the program needs
#   test    that and the test framework
#   --list  prints the packages instead of installing them
set -euo pipefail
list=0
if [[ "${1:-}" == --list ]]; then
  list=1
  shift
fi

common=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-vlgothic fonts-ipafont-gothic
        zlib1g-dev libminizip-dev libexpat1-dev)
case "${1:-}" in
  run)  packages=("${common[@]}") ;;
  test) packages=("${common[@]}" libgtest-dev qt6-translations-l10n emscripten node-typescript python3 chromium chromium-driver
                  python3-selenium firefox-esr imagemagick locales xvfb x11-utils xdotool
                  at-spi2-core python3-pyatspi dbus-daemon python3-openpyxl
                  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 wixl) ;;
  "")   echo "usage: $0 run|test|PACKAGE..." >&2; exit 2 ;;
  *)    packages=("$@") ;;
esac

# Wine runs the Windows tests as a Japanese Windows, which needs the
# Japanese UTF-8 locale generated.
need_japanese_locale() {
  [[ "${1:-}" == test ]] && ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'
}

sudo=()
if [[ $(id -u) -ne 0 ]] && command -v sudo >/dev/null; then sudo=(sudo); fi

if [[ $list -eq 1 ]]; then
  echo "${packages[*]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  if [[ $(id -u) -ne 0 && ${#sudo[@]} -eq 0 ]]; then
    echo "Installing these packages needs root: run this command as root, or install sudo first" >&2
    echo "(as root: apt-get install ${missing[*]})." >&2
    exit 1
  fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if need_japanese_locale "${1:-}"; then
  echo "Generating the locale ja_JP.UTF-8"
  "${sudo[@]}" sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen >/dev/null
fi
