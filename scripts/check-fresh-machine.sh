#!/usr/bin/env bash
# Checks that the README's two commands work on a fresh Debian 12: bootstraps
# a minimal Debian 12 root, gives it this machine's package sources, npm
# settings and certificate authorities, installs git, clones this repository
# into it, and runs the two commands exactly as the README writes them,
# printing how long each step took and the tests' summary line.
#
#   sudo bash scripts/check-fresh-machine.sh [FOLDER]
#
# FOLDER (default: a new temporary folder) receives the root and is removed
# afterwards unless QUILLVIEW_KEEP_ROOT=1. Needs root, debootstrap, and the
# network to Debian's archive and the npm registry.
set -euo pipefail

fail() {
  echo "check-fresh-machine.sh: $*" >&2
  exit 1
}

((EUID == 0)) || fail "run as root (or with sudo): it bootstraps a Debian root and mounts into it"
repo=$(cd "$(dirname "$0")/.." && pwd)
git -C "$repo" rev-parse --verify HEAD >/dev/null 2>&1 || fail "$repo is not a git checkout"
command -v debootstrap >/dev/null || fail "debootstrap is missing: apt-get install debootstrap"
command -v curl >/dev/null || fail "curl is missing: apt-get install curl"

# The machine's own Debian mirror, so the root fetches from where apt here does.
mirror=$(grep -hoE '^URIs: *\S+' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 | awk '{print $2}')
[[ -n $mirror ]] || mirror=$(grep -hoE '^deb +\S+' /etc/apt/sources.list 2>/dev/null | head -n 1 | awk '{print $2}')
mirror=${mirror:-http://deb.debian.org/debian}
registry=$(npm config get registry 2>/dev/null || echo https://registry.npmjs.org/)

curl -sSf -o /dev/null --max-time 20 "$mirror/dists/bookworm/Release" ||
  fail "cannot reach Debian's archive at $mirror"
curl -sSf -o /dev/null --max-time 20 "${registry%/}/node" ||
  fail "cannot reach the npm registry at $registry"

root=${1:-$(mktemp -d /var/tmp/quillview-fresh.XXXXXX)}
mkdir -p "$root"
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  [[ ${QUILLVIEW_KEEP_ROOT:-0} == 1 ]] || rm -rf --one-file-system "$root"
}
trap cleanup EXIT

step_started=0
step() {
  step_started=$SECONDS
  echo "== $*"
}
step_done() { echo "   took $((SECONDS - step_started)) s"; }

step "debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  fail "debootstrap failed; see $root.debootstrap.log"
rm -f "$root.debootstrap.log"
step_done

step "give the root this machine's package sources, npm settings and certificates"
rm -f "$root/etc/apt/sources.list"
cp -a /etc/apt/sources.list* "$root/etc/apt/" 2>/dev/null || true
rm -f "$root"/etc/apt/sources.list.d/*.disabled* 2>/dev/null || true
cp -a /etc/apt/apt.conf.d/. "$root/etc/apt/apt.conf.d/"
for f in /etc/npmrc /usr/etc/npmrc /root/.npmrc; do
  [[ -f $f ]] && install -D -m "$(stat -c %a "$f")" "$f" "$root$f"
done
if [[ -d /usr/local/share/ca-certificates ]]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
# Until the root installs ca-certificates, npm and apt read this bundle.
install -D -m 644 /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in proc sys dev dev/pts; do
  mkdir -p "$root/$m"
  case $m in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
    dev) mount --bind /dev "$root/dev" ;;
    dev/pts) mount -t devpts devpts "$root/dev/pts" ;;
  esac
  mounted+=("$root/$m")
done
mkdir -p "$root/dev/shm" && mount -t tmpfs shm "$root/dev/shm" && mounted+=("$root/dev/shm")
mkdir -p "$root/mnt/origin" && mount --bind -o ro "$repo" "$root/mnt/origin" && mounted+=("$root/mnt/origin")
step_done

# A clean environment, as a new root shell has it: no display, no session bus.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "$1"
}

step "install git and clone the repository at $(git -C "$repo" rev-parse --short HEAD)"
in_root 'export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null' ||
  fail "could not install git in the root"
in_root 'git config --global --add safe.directory "*" && git clone -q /mnt/origin /root/quillview' ||
  fail "could not clone the repository in the root"
step_done

# The README's first two shell blocks, word for word.
readarray -t commands < <(awk '/^```sh$/ {inside=1; next} /^```$/ {inside=0} inside' "$repo/README.md" | head -n 2)
((${#commands[@]} == 2)) || fail "the README does not start with two one-line commands"

step "README command 1: ${commands[0]}"
set +e
in_root "cd /root/quillview && ${commands[0]}" >"$root.command1.log" 2>&1
status=$?
set -e
tail -n 3 "$root.command1.log"
step_done
# Without a display the reader ends at once with its message and status 101.
if ((status != 101)) || ! grep -q "display" "$root.command1.log"; then
  fail "command 1 ended with status $status (expected 101, no display); see $root.command1.log"
fi
rm -f "$root.command1.log"
echo "   the reader started and, with no display, exited 101 as it should"

step "README command 2: ${commands[1]}"
set +e
in_root "cd /root/quillview && ${commands[1]}" >"$root.command2.log" 2>&1
status=$?
set -e
summary=$(tail -n 1 "$root.command2.log")
step_done
echo "$summary"
((status == 0)) || fail "command 2 ended with status $status; see $root.command2.log"
rm -f "$root.command2.log"
