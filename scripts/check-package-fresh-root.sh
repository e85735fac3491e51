#!/usr/bin/env bash
# Checks that the Debian package installs and starts on a fresh Debian 12:
# debootstraps a minimal root into a temporary folder, installs only the
# package there (apt-get install ./....deb), runs ldd on both binaries,
# starts the window against an Xvfb running outside the root and waits for
# it to appear, runs the command line's search and code, and removes the
# root again. Takes several minutes; needs root and the network to Debian.
#   scripts/check-package-fresh-root.sh [PACKAGE.deb]   (default: scripts/package.sh builds one)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "this check needs root (debootstrap, chroot, mount)" >&2; exit 1; }
start=$(date +%s)
stamp() { echo "[$(( $(date +%s) - start )) s] $*"; }

deb=${1:-}
if [[ -z "$deb" ]]; then
  scripts/package.sh >/dev/null
  deb=$(ls build/package/ippatsumaru_*.deb)
fi
deb=$(realpath "$deb")
scripts/install-deps.sh debootstrap xvfb x11-utils xdotool

root=$(mktemp -d /var/tmp/ippatsumaru-root.XXXXXX)
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  for m in tmp/.X11-unix proc dev; do mountpoint -q "$root/$m" && umount -l "$root/$m" || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

stamp "debootstrap bookworm into $root"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
stamp "fresh root: $(chroot "$root" dpkg-query -f '.\n' -W | wc -l) packages"
mount --bind /proc "$root/proc"
mount --bind /dev "$root/dev"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" apt-get update -qq
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
stamp "installed $(basename "$deb"): $(chroot "$root" dpkg-query -f '.\n' -W | wc -l) packages in the root"

for binary in /usr/bin/ippatsumaru /usr/bin/ippatsumaru-cli; do
  missing=$(chroot "$root" ldd "$binary" | grep "not found" || true)
  [[ -z "$missing" ]] || { echo "$binary: $missing" >&2; exit 1; }
  stamp "ldd $binary: every library found"
done
chroot "$root" ippatsumaru --version
chroot "$root" ippatsumaru-cli --version
stamp "search: $(chroot "$root" env LC_ALL=C.UTF-8 ippatsumaru-cli search --kind 0 --band 2 --two-carers --time-of-day 1)"
stamp "code: $(chroot "$root" env LC_ALL=C.UTF-8 ippatsumaru-cli code 111322 | head -n 1)"
test -s "$root/usr/share/ippatsumaru/ippatsumaru.html" && stamp "the page is installed"

# The window against an Xvfb outside the root, through its socket folder.
source scripts/xvfb.sh
start_xvfb
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
chroot "$root" env DISPLAY="$display" LANG=C.UTF-8 ippatsumaru >/dev/null 2>&1 &
window=""
for _ in $(seq 100); do
  window=$(DISPLAY="$display" xdotool search --name "サービスコード一発丸" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "the window did not appear" >&2; exit 1; }
stamp "the window appeared: $(DISPLAY="$display" xwininfo -id "$window" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"
pkill -x ippatsumaru || true
stamp "fresh-root check passed"
