#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own folder and runs each for a bounded time over
# a copy of its seed corpus in tests/fuzz/corpus/<target>/. Fails when a target finds a crash.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDREL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${TANDREL_FUZZ_SECONDS:-30}
# A fixed seed keeps runs comparable between machines; set TANDREL_FUZZ_SEED=0 for a random one.
seed=${TANDREL_FUZZ_SEED:-1}

"$root/scripts/install-deps.sh"

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_FUZZ=ON
cmake --build "$build"

export LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
for target in fuzz_cxf2_reader fuzz_cxf3_reader fuzz_icc_reader fuzz_skin_config; do
  work="$build/corpus/$target"
  rm -rf "$work" "$build/artifacts/$target"
  mkdir -p "$work" "$build/artifacts/$target"
  cp -r "$root/tests/fuzz/corpus/$target/." "$work/"
  echo "== $target: ${seconds} s"
  if ! "$build/$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$build/artifacts/$target/" "$work"; then
    echo "== $target found a failure; see $build/artifacts/$target/" >&2
    status=1
  fi
done
exit $status
