#!/usr/bin/env bash
# Installs what is missing, builds the program with its tests and runs them headless, then the fuzzers,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${TANDREL_BUILD_DIR:-$root/build}
TANDREL_BUILD_DIR=$build "$root/scripts/build.sh" -DTANDREL_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

# The readers of outside files (CxF2, CxF3, ICC) under libFuzzer, each for a bounded time.
"$root/scripts/fuzz.sh"

# The same suite in a sanitizer build (build-sanitize/, or $TANDREL_SANITIZE_BUILD_DIR).
"$root/scripts/test-sanitized.sh"
