#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
# Without a display ($DISPLAY and $WAYLAND_DISPLAY unset) it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
TANDREL_BUILD_DIR=${TANDREL_BUILD_DIR:-$root/build} "$root/scripts/build.sh" -DTANDREL_BUILD_TESTS=OFF
exe=${TANDREL_BUILD_DIR:-$root/build}/bin/TandrelStudio
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$exe" "$@"
fi
exec "$exe" "$@"
