#!/usr/bin/env bash
# Builds the Release tree with warnings as errors, the browser page, and the
# Debian package build/package/ippatsumaru_<version>_amd64.deb (installing
# what that needs first), then checks that the package can start: its
# Depends must name the Qt libraries the binaries link and both font
# packages, and it must hold the binaries, the desktop entry, the icon, the
# page, the man pages, the copyright and the changelog; and lintian must
# report no error.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
scripts/install-deps.sh file dpkg-dev lintian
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
            usr/share/man/man1/ippatsumaru-cli.1.gz usr/share/man/man1/ippatsumaru.1.gz \
            usr/share/doc/ippatsumaru/copyright usr/share/doc/ippatsumaru/changelog.gz; do
  grep -q " \./$file\$" <<<"$contents" || fail "the package lacks /$file"
done
# Debian's own checks: no errors (warnings and notes are printed).
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
[[ -z "$lintian_out" ]] || echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" != *@example.* ]] || echo "note: the maintainer address is still a placeholder ($maintainer); set IPPATSUMARU_CONTACT_EMAIL"
echo "package: $deb"
echo "version: $(dpkg-deb -f "$deb" Version)"
echo "depends: $depends"
