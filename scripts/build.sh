#!/usr/bin/env bash
# Builds the page and the program; leaves it at build/quillview.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLVIEW_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
