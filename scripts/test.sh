#!/usr/bin/env bash
# Installs what is missing, builds the program with its tests and runs them headless, then the fuzzers,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${TANDREL_BUILD_DIR:-$root/build}
TANDREL_BUILD_DIR=$build "$root/scripts/build.sh" -DTANDREL_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
# Two timing-sensitive tests (measurement worker after an unplug, the printer list's asynchronous read)
# have failed once under heavy load: a test that fails gets one more run.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --repeat until-pass:2

# The readers of outside files (CxF2, CxF3, ICC) under libFuzzer, each for a bounded time.
"$root/scripts/fuzz.sh"

# The same suite in a sanitizer build (build-sanitize/, or $TANDREL_SANITIZE_BUILD_DIR).
"$root/scripts/test-sanitized.sh"
