#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ core, the
# page's unit tests and the end-to-end tests in the real program. Ends with
# one summary line.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLVIEW_BUILD_DIR:-$here/build}

bash "$here/scripts/install-deps.sh" || { echo "0 passed, 1 failed"; exit 1; }
bash "$here/scripts/build.sh" || { echo "0 passed, 1 failed"; exit 1; }

log=$(mktemp)
ctest --test-dir "$build" --output-on-failure -j1 --timeout 900 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

# CTest's own summary reads "N% tests passed, F tests failed out of T".
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
rm -f "$log"
if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
  failed=${BASH_REMATCH[1]}
  total=${BASH_REMATCH[2]}
  echo "$((total - failed)) passed, $failed failed"
else
  echo "0 passed, 1 failed"
  status=1
fi
exit "$status"
