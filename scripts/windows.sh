#!/usr/bin/env bash
# Cross-builds the program for Windows with mingw-w64 (Release, statically
# linked) and writes build/windows/ippatsumaru-<version>-windows-x64.zip:
# the window, the command line, the browser page and a read-me, and beside
# it the same files as a Windows Installer package (.msi) for managed PCs,
# installing what that needs first.
#   scripts/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build python3 zip \
  libgtest-dev wixl wine wine64
scripts/web.sh >/dev/null

build=build/windows
toolchain=()
[[ -f "$build/release/CMakeCache.txt" ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
cmake -S . -B "$build/release" -G Ninja "${toolchain[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DIPPATSUMARU_BUILD_TESTS=OFF -DIPPATSUMARU_WERROR=ON >/dev/null
cmake --build "$build/release"
version=$(sed -n 's/^#define IPPATSUMARU_VERSION "\(.*\)"/\1/p' "$build/release/generated/Version.h")

# Only Windows' own DLLs: nothing of the toolchain has to travel with them.
for exe in ippatsumaru.exe ippatsumaru-cli.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$build/release/src/$exe" | sed -n 's/.*DLL Name: //p' | tr 'a-z' 'A-Z' | sort)
  for dll in $dlls; do
    case "$dll" in
      KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | COMDLG32.DLL | SHELL32.DLL | UXTHEME.DLL | IMM32.DLL | MSVCRT.DLL) ;;
      *) echo "$exe needs $dll, which Windows does not have" >&2; exit 1 ;;
    esac
  done
  echo "$exe: $(stat -c %s "$build/release/src/$exe") bytes, imports $(echo $dlls | tr ' ' ',')"
done

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
folder="$staging/ippatsumaru-$version"
mkdir -p "$folder"
cp "$build/release/src/ippatsumaru.exe" "$build/release/src/ippatsumaru-cli.exe" build/web/ippatsumaru.html "$folder/"
# The read-me as Notepad opens it best: UTF-8 with a byte-order mark, CR LF.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' dist/windows/README.txt; } >"$folder/README.txt"
# The notices of the libraries built into the programs and the page.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' third_party/NOTICES.txt; } >"$folder/THIRD-PARTY-NOTICES.txt"
zip="$PWD/$build/ippatsumaru-$version-windows-x64.zip"
rm -f "$zip"
(cd "$staging" && zip -q -r -X "$zip" "ippatsumaru-$version")
echo "wrote $zip ($(stat -c %s "$zip") bytes)"

# The package's version is the program's, without the commit (three numbers).
scripts/make-msi.sh "$folder" "${version%%+*}" "$build/release/src/msi-texts.exe" \
  "$build/ippatsumaru-$version-windows-x64.msi"
