#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in their own
# folder and runs the whole suite there. Any report stops the test that made it (halt on error), and
# leaks are reported at exit; tests/sanitizer/lsan.supp names the only allocations meant to live as long
# as the process. The options reach every test through CTest (tests/CMakeLists.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDREL_SANITIZE_BUILD_DIR:-$root/build-sanitize}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DTANDREL_SANITIZE=ON -DTANDREL_BUILD_TESTS=ON -DTANDREL_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
