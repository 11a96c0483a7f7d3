#!/usr/bin/env bash
# Installs everything QuillView needs to build, run and test on Debian 12.
# Run as root. Safe to run again: it only adds what is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  nlohmann-json3-dev libicu-dev libbrotli-dev
  libgtest-dev googletest
  # fuzzers (libFuzzer with ASan and UBSan)
  clang libclang-rt-14-dev
  # tests in the real program
  xvfb xauth dbus dbus-x11 xdotool webkit2gtk-driver at-spi2-core
  python3-xlib  # window close requests, keys for the file dialog's paths
  # fonts the welcome document and menus use (emoji)
  fonts-noto-color-emoji
  # installing and the Debian package, with their checks
  dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The page is built with Node.js 20 or newer.
if ! command -v node >/dev/null || (( $(node -p 'process.versions.node.split(".")[0]') < 20 )); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq nodejs npm
fi
if (( $(node -p 'process.versions.node.split(".")[0]') < 20 )); then
  echo "QuillView's page needs Node.js 20 or newer; found $(node --version)." >&2
  exit 1
fi

here=$(cd "$(dirname "$0")/.." && pwd)
(cd "$here/page" && npm ci --no-audit --no-fund --loglevel=error)
