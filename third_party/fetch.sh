#!/usr/bin/env bash
# Fetches zlib (with its minizip) and expat from Debian's source packages,
# checks them against the pins below, and copies the files the Windows and
# page builds compile into third_party/zlib and third_party/expat, with
# Debian's patches applied. The native build uses Debian's own -dev
# packages instead. Run by hand to move to new versions: change the pins,
# run it, and commit the result. Needs a deb-src entry for Debian 12 and
# dpkg-dev.
#   third_party/fetch.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# package version sha256-of-the-.dsc
pins=(
  "zlib 1:1.2.13.dfsg-1+deb12u1 6c230384154d40549de3514d9eb4456def3dc65e9fe24ff07449f5fa72ac1907"
  "expat 2.5.0-1+deb12u6 d2e94b02e0b74273163249eb9e9baff0addef2b40def864f9f11e2ec1543fd46"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for pin in "${pins[@]}"; do
  read -r package version digest <<<"$pin"
  apt-get source --download-only "$package=$version" >/dev/null
  dsc=$(ls "${package}"_*.dsc)
  echo "$digest  $dsc" | sha256sum -c --quiet
  # The .dsc names every file of the package with its digest: dpkg-source
  # checks them as it unpacks and applies Debian's patches.
  dpkg-source -x "$dsc" "$package" >/dev/null
done

rm -rf "$here/zlib" "$here/expat"
mkdir -p "$here/zlib/contrib/minizip" "$here/expat/lib"
for f in adler32.c compress.c crc32.c crc32.h deflate.c deflate.h gzguts.h infback.c inffast.c inffast.h \
         inffixed.h inflate.c inflate.h inftrees.c inftrees.h trees.c trees.h uncompr.c zconf.h zlib.h zutil.c \
         zutil.h LICENSE README; do
  cp "zlib/$f" "$here/zlib/"
done
for f in ioapi.c ioapi.h unzip.c unzip.h zip.c zip.h crypt.h MiniZip64_info.txt; do
  cp "zlib/contrib/minizip/$f" "$here/zlib/contrib/minizip/"
done
cp expat/expat/lib/*.c expat/expat/lib/*.h "$here/expat/lib/"
cp expat/expat/COPYING expat/expat/README.md "$here/expat/"
cd "$here"
find zlib expat -type f | sort | xargs sha256sum >SHA256SUMS
echo "copied into $here; the files' digests are in SHA256SUMS"
