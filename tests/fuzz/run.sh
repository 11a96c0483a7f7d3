#!/usr/bin/env bash
# Builds the fuzzers with clang, libFuzzer, ASan and UBSan in their own
# folder and runs each for a bounded time from its committed seed corpus.
# New corpus entries go to a scratch folder inside the build folder, so the
# committed corpus only changes by hand. Fails when any fuzzer fails.
#
#   FUZZ_SECONDS          seconds per fuzzer (default 30)
#   QUILLVIEW_FUZZ_BUILD_DIR  build folder (default build-fuzz)
#   tests/fuzz/run.sh [fuzzer...]   runs only the fuzzers named
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUILLVIEW_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
fuzzers=("$@")
targets=("$@")
if ((${#fuzzers[@]} == 0)); then
  fuzzers=(fuzz_dispatch fuzz_markdown_listing fuzz_utf8_lossy fuzz_opener_pattern fuzz_page_lookup
    fuzz_page_decompress)
  # Everything this build has is the fuzzers and what they link; building it
  # in one go lets make spread the fuzzers over the cores.
  targets=(all)
fi

export CC=clang CXX=clang++
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLVIEW_FUZZ=ON \
  -DQUILLVIEW_BUILD_APP=OFF -DQUILLVIEW_BUILD_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=()
summary=()
for fuzzer in "${fuzzers[@]}"; do
  scratch=$build/corpus-new/$fuzzer
  artifacts=$build/artifacts/$fuzzer
  log=$build/logs/$fuzzer.log
  rm -rf "$scratch"
  mkdir -p "$scratch" "$artifacts" "$(dirname "$log")"
  echo "== $fuzzer: ${seconds}s"
  # The scratch folder comes first: libFuzzer writes what it finds into the
  # first folder and only reads the others.
  "$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$scratch" "$here/tests/fuzz/corpus/$fuzzer" \
    >"$log" 2>&1
  status=$?
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  speed=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
  line="$fuzzer: ${runs:-?} runs, ${speed:-?} exec/s, ${cov:-no coverage line}, $(find "$scratch" -type f | wc -l) new inputs"
  summary+=("$line")
  if ((status != 0)); then
    failed+=("$fuzzer")
    echo "$fuzzer failed (exit $status); its log follows, its input is in $artifacts" >&2
    tail -n 60 "$log" >&2
  fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all ${#fuzzers[@]} fuzzers ran ${seconds}s each without a failure"
