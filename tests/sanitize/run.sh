#!/usr/bin/env bash
# Builds the C++ tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# their own folder (the "asan" preset: build-asan, no GTK program, no page)
# and runs them. Any sanitizer report ends the test binary with an error.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"

# Leak checking stays on; halt_on_error makes an ASan report fatal like UBSan's.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
for test_binary in core_tests embed_page_tests; do
  echo "== $test_binary (asan, ubsan)"
  "$here/build-asan/tests/$test_binary" --gtest_brief=1 || status=1
done
exit "$status"
