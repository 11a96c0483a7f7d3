#!/usr/bin/env bash
# Installs everything QuillView needs to build, run and test on Debian 12 (or
# newer, or Ubuntu 24.04), then the page's npm packages. Run as root (or with
# sudo) the first time; it only adds what is missing, so later runs need no
# root when nothing is missing.
set -euo pipefail

# The page's build tools need Node.js 20; Debian 12 carries 18. This version
# comes from the npm registry when the machine has no Node.js 20 or newer.
node_version=20.20.2
node_prefix=/usr/local

packages=(
  # build
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  nlohmann-json3-dev libicu-dev libbrotli-dev
  libgtest-dev googletest
  ca-certificates
  # fuzzers (libFuzzer with ASan and UBSan)
  clang libclang-rt-14-dev
  # tests in the real program
  xvfb xauth dbus dbus-x11 xdotool webkit2gtk-driver at-spi2-core
  python3-xlib # window close requests, keys for the file dialog's paths
  openbox x11-utils # a window manager for full screen, and xprop to wait for it
  python3-gi gir1.2-gtk-3.0 gir1.2-atspi-2.0 # a drag source; menus and the page's tree read as a screen reader does
  # fonts the welcome document and menus use (emoji)
  fonts-noto-color-emoji
  # installing and the Debian package, with their checks
  dpkg-dev desktop-file-utils appstream lintian
)

fail() {
  echo "install-deps.sh: $*" >&2
  exit 1
}

node_major() {
  command -v node >/dev/null || {
    echo 0
    return
  }
  node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  ((EUID == 0)) || fail "run as root (or with sudo) to install: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || fail "cannot read Debian's package lists; check the network and /etc/apt/sources.list*"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "could not install Debian packages: ${missing[*]}"
fi

if (($(node_major) < 20)); then
  ((EUID == 0)) || fail "run as root (or with sudo) to install Node.js $node_version into $node_prefix"
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || fail "cannot read Debian's package lists; check the network and /etc/apt/sources.list*"
    apt-get install -y -qq --no-install-recommends nodejs npm ||
      fail "could not install Debian's nodejs and npm, which fetch Node.js $node_version"
  fi
  timeout 60 npm view "node@$node_version" version >/dev/null 2>&1 ||
    fail "cannot reach the npm registry ($(npm config get registry)); Node.js $node_version comes from there"
  npm install --global --prefix "$node_prefix" --no-audit --no-fund --loglevel=error \
    "node@$node_version" || fail "could not install Node.js $node_version from the npm registry"
  hash -r
  (($(node_major) >= 20)) ||
    fail "Node.js $node_version is in $node_prefix/bin, but 'node' here is $(command -v node); put $node_prefix/bin first in PATH"
fi

here=$(cd "$(dirname "$0")/.." && pwd)
(cd "$here/page" && npm ci --no-audit --no-fund --loglevel=error) ||
  fail "npm ci failed in page/; check the network to the npm registry"
