#!/usr/bin/env bash
# Runs the start-up, find-bar and page-logic benchmarks one after another on
# a private X display and session bus, each with its default options (see
# README.md for them). QUILLVIEW_BINARY names the program; it defaults to
# build/quillview. startup.mjs draws on an X display of its own as well, one
# whose screen it can read.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${QUILLVIEW_BINARY:-$here/../build/quillview}

if [[ ! -x $binary ]]; then
  echo "run.sh: no program at $binary; build it first" >&2
  exit 1
fi
if [[ ! -d $here/../page/node_modules ]]; then
  echo "run.sh: page/node_modules is missing; run npm ci in page/ first" >&2
  exit 1
fi

exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  set -euo pipefail
  node "$1/startup.mjs" --binary "$2"
  echo
  node "$1/find-speed.mjs" --binary "$2"
  echo
  node "$1/logic-speed.mjs"
' run-benchmarks "$here" "$binary"
