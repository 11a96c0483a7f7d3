#!/usr/bin/env bash
# Fails when a test, or code the tests load, names a path outside the
# repository: a clean clone on another machine has none of them, so such a
# test passes only where it was written.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo" || exit 1

patterns=(
  -e '(\.\./)+shared\b'                  # the reference folder beside a checkout
  -e "[\"']\.\.[\"'] *, *[\"']shared[\"']" # the same, put together by path.join
)
# Anything beside this checkout, unless the checkout sits in a folder that
# tests name for their own scratch files.
parent=$(dirname "$repo")
case $parent in
  / | /tmp | /var/tmp | "${TMPDIR:-/tmp}") ;;
  *) patterns+=(-e "$parent/") ;;
esac
if [[ -n ${HOME:-} && $HOME != / && $repo != "$HOME"/* ]]; then
  patterns+=(-e "$HOME/")
fi

# Data and documents are text the tests read, not places they read from.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- tests page/src bench scripts/test.sh .ci |
  grep -vE '\.(json|md|png|svg)$|^tests/fuzz/corpus/|^tests/e2e/fixtures/|^tests/tools/check-test-paths\.sh$')

hits=$(grep -nHIE "${patterns[@]}" -- "${files[@]}" 2>/dev/null)
if [[ -n $hits ]]; then
  echo "These lines name a path outside the repository; copy what the test needs into it:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "${#files[@]} files name no path outside the repository"
