#!/usr/bin/env bash
# Builds the Release tree with warnings as errors, the browser page, and the
# Debian package build/package/ippatsumaru_<version>_amd64.deb (installing
# what that needs first), then checks that the package can start: its
# Depends must name the Qt libraries the binaries link and both font
# packages, and it must hold the binaries, the desktop entry, the icon, the
# page and the man page.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
scripts/install-deps.sh file dpkg-dev
scripts/web.sh

build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF \
  -DIPPATSUMARU_WERROR=ON -DIPPATSUMARU_WEB_PAGE="$PWD/build/web/ippatsumaru.html" >/dev/null
cmake --build "$build"
rm -f "$build"/ippatsumaru_*.deb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/ippatsumaru_*.deb)

fail() { echo "package check failed: $*" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
contents=$(dpkg-deb -c "$deb")
for binary in "$build/src/ippatsumaru" "$build/src/ippatsumaru-cli"; do
  # The Qt libraries the binary itself names (others come with them).
  for library in $(readelf -d "$binary" | sed -n 's/.*NEEDED.*\[\(libQt6[^]]*\)\].*/\1/p'); do
    package=$(dpkg -S "$(basename "$library")" 2>/dev/null | grep -v -- '-dev:' | head -n 1 | cut -d: -f1)
    [[ -n "$package" ]] || fail "no package holds $library"
    grep -qw "$package" <<<"$depends" || fail "Depends lacks $package (for $library): $depends"
  done
done
for package in fonts-vlgothic fonts-ipafont-gothic qt6-translations-l10n; do
  grep -qw "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
for file in usr/bin/ippatsumaru usr/bin/ippatsumaru-cli usr/share/applications/ippatsumaru.desktop \
            usr/share/icons/hicolor/32x32/apps/ippatsumaru.png usr/share/ippatsumaru/ippatsumaru.html \
            usr/share/man/man1/ippatsumaru-cli.1 usr/share/man/man1/ippatsumaru.1; do
  grep -q " \./$file\$" <<<"$contents" || fail "the package lacks /$file"
done
echo "package: $deb"
echo "version: $(dpkg-deb -f "$deb" Version)"
echo "depends: $depends"
