#!/usr/bin/env bash
# Redraws every packaged icon from icon.svg.
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and png2icns (icnsutils).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() { rsvg-convert -w "$1" -h "$1" icon.svg -o "$2"; }

render 32 32x32.png
render 128 128x128.png
render 256 128x128@2x.png
for size in 16 24 32 48 64 256 512; do render "$size" "$work/$size.png"; done
convert "$work"/{16,24,32,48,64,256}.png icon.ico
png2icns icon.icns "$work"/{16,32,48}.png 128x128.png 128x128@2x.png "$work/512.png" >/dev/null
