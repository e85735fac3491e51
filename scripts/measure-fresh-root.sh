#!/usr/bin/env bash
# Measures what the README says of a first run: debootstraps a minimal
# Debian 12 root, installs git there, clones this repository into it and
# runs the README's test command twice (the first run installs what it
# needs), then counts what the window alone would install into a second
# fresh root, and runs the README's other commands there. Prints the
# packages, the download, the disk used and the
# times. Needs root and the network to Debian; takes a quarter of an hour or more.
#   scripts/measure-fresh-root.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "this needs root (debootstrap, chroot, mount)" >&2; exit 1; }
scripts/install-deps.sh debootstrap
repo=$PWD
made=$(mktemp)  # every root made, one path a line
cleanup() {
  while read -r root; do
    [[ -d "$root" ]] || continue
    for m in dev/shm dev/pts dev sys proc; do mountpoint -q "$root/$m" && umount -l "$root/$m" || true; done
    rm -rf --one-file-system "$root"
  done <"$made"
  rm -f "$made"
}
trap cleanup EXIT

# Prints the new root's path. Run in a subshell ($(fresh_root)), it
# writes the path to the file the cleanup reads: a variable would not reach it.
fresh_root() {
  local root
  root=$(mktemp -d /var/tmp/ippatsumaru-fresh.XXXXXX)
  echo "$root" >>"$made"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The host's own certificate authorities (a network behind a TLS proxy
  # has one): the root's ca-certificates takes them in when it is set up.
  if [[ -d /usr/local/share/ca-certificates ]]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  fi
  mount --bind /proc "$root/proc"
  mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs tmpfs "$root/dev/shm"
  # As a Debian 12 installed from its image: with its updates and security
  # updates, here the host's own sources (debootstrap gives the release
  # alone, whose Firefox ESR is older than the one Debian serves now).
  cp /etc/apt/sources.list "$root/etc/apt/sources.list" 2>/dev/null || true
  cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
  chroot "$root" apt-get update -qq
  echo "$root"
}

# What apt would fetch and unpack for a list of packages, in a root.
planned() {
  local root=$1
  shift
  chroot "$root" apt-get install -s --no-install-recommends "$@" | grep -c '^Inst ' | xargs printf '%s packages, '
  chroot "$root" apt-get install --no-install-recommends --assume-no "$@" 2>/dev/null |
    grep -E '^(Need to get|After this operation)' | tr '\n' ' '
  echo
}

used_mb() { du -sxm "$1" | cut -f1; }

echo "== the test command on a fresh minimal Debian 12"
root=$(fresh_root)
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq git >/dev/null
before=$(used_mb "$root")
git clone -q "$repo" "$root/root/ippatsumaru"
test_packages=$(scripts/install-deps.sh --list test)
echo "planned with git already there: $(planned "$root" $test_packages)"
# The runs' logs are kept beside the roots, which go when this ends.
logs=$(mktemp -d /var/tmp/ippatsumaru-fresh-logs.XXXXXX)
start=$(date +%s)
chroot "$root" bash -c "cd /root/ippatsumaru && scripts/test.sh" >"$logs/first-run.log" 2>&1 ||
  { tail -50 "$logs/first-run.log"; echo "the first run failed (log: $logs)" >&2; exit 1; }
first=$(( $(date +%s) - start ))
after=$(used_mb "$root")
build=$(used_mb "$root/root/ippatsumaru/build")
echo "first run: ${first} s"
echo "disk: ${before} MB before, ${after} MB after the first run, of which ${build} MB the build folders"
start=$(date +%s)
chroot "$root" bash -c "cd /root/ippatsumaru && scripts/test.sh" >"$logs/later-run.log" 2>&1 ||
  { tail -50 "$logs/later-run.log"; echo "the later run failed (log: $logs)" >&2; exit 1; }
later=$(( $(date +%s) - start ))
echo "later run: ${later} s (logs: $logs)"

echo "== the window alone on another fresh root"
root=$(fresh_root)
run_packages=$(scripts/install-deps.sh --list run)
echo "planned: $(planned "$root" $run_packages)"

# The README's other commands, as a newcomer on a desktop runs them: the
# window started (on a display of its own here; it must stay up until
# stopped), then every command-line example, from the project's folder.
echo "== the README's commands on that root"
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq git xvfb xauth >/dev/null
git clone -q "$repo" "$root/root/ippatsumaru"
chroot "$root" bash -c "cd /root/ippatsumaru && env -u DISPLAY -u WAYLAND_DISPLAY scripts/run.sh" \
  >"$logs/no-display.log" 2>&1 && { echo "scripts/run.sh without a display did not stop" >&2; exit 1; }
echo "without a display: $(head -c 120 "$logs/no-display.log")..."
start=$(date +%s)
chroot "$root" bash -c "cd /root/ippatsumaru && exec xvfb-run -a scripts/run.sh" >"$logs/run.log" 2>&1 &
runner=$!
# The window is the script's own process once built (it execs it).
until window=$(pgrep -f 'release/src/ippatsumaru$'); do
  kill -0 "$runner" 2>/dev/null || { tail -20 "$logs/run.log"; echo "scripts/run.sh ended before the window" >&2; exit 1; }
  sleep 1
done
built=$(( $(date +%s) - start ))
sleep 10
kill -0 "$window" 2>/dev/null || { tail -20 "$logs/run.log"; echo "the window did not stay up" >&2; exit 1; }
kill "$window"
wait "$runner" || true
echo "scripts/run.sh: the window up ${built} s after the start (install and build), still up 10 s later"
grep -E '^    build/release/src/ippatsumaru-cli ' README.md | sed -e 's/^    //' -e 's/   *#.*$//' >"$logs/examples.sh"
chroot "$root" bash -euo pipefail -c "cd /root/ippatsumaru && . /dev/stdin" <"$logs/examples.sh" >"$logs/examples.log" 2>&1 ||
  { tail -20 "$logs/examples.log"; echo "a README example failed" >&2; exit 1; }
echo "the README's $(wc -l <"$logs/examples.sh") command-line examples ran as written"
