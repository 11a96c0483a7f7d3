#!/usr/bin/env bash
# Runs end-to-end test files (all of them when none is named) in the real
# program, on a private X display and session bus, one file at a time.
# QUILLVIEW_BINARY names the program; it defaults to build/quillview.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export QUILLVIEW_BINARY=${QUILLVIEW_BINARY:-$here/../../build/quillview}

if [[ ! -x $QUILLVIEW_BINARY ]]; then
  echo "run.sh: no program at $QUILLVIEW_BINARY; build it first" >&2
  exit 1
fi

if (($#)); then
  files=("$@")
else
  files=("$here"/*.test.mjs)
fi

exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- node --test --test-concurrency=1 "${files[@]}"
