#!/usr/bin/env bash
# Start-up time: from the program's "started" log line to "Main window shown", the median of 10 runs
# (or $1) under Xvfb, each run in a new home. Prints `name value` lines (milliseconds).
# The program is build/bin/TandrelStudio, or $TANDREL_EXECUTABLE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${TANDREL_EXECUTABLE:-$root/build/bin/TandrelStudio}
runs=${1:-10}
[ -x "$exe" ] || { echo "no program at $exe (build it first)" >&2; exit 1; }

if [ -z "${TANDREL_STARTUP_UNDER_XVFB:-}" ]; then
  export TANDREL_STARTUP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Milliseconds since midnight of a log line's "[dd.MM.yyyy hh:mm:ss.zzz]" stamp.
stamp_ms() { sed -n "s/^\[[0-9.]* \([0-9]*\):\([0-9]*\):\([0-9]*\)\.\([0-9]*\)\].*$1.*/\1 \2 \3 \4/p" "$2" | head -1 |
             awk '{ printf "%d\n", (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }'; }

times=()
for i in $(seq 1 "$runs"); do
  home=$work/home-$i
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" "$home/run"
  chmod 700 "$home/run"
  log=$home/.local/state/Varnholt/Logs/DisplayLogger.txt
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$exe" > "$home/out.txt" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    grep -q "Main window shown" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  start=$(stamp_ms "started" "$log" 2>/dev/null || true)
  shown=$(stamp_ms "Main window shown" "$log" 2>/dev/null || true)
  if [ -z "$start" ] || [ -z "$shown" ]; then
    echo "run $i: no start-up lines in $log" >&2
    cat "$home/out.txt" >&2
    exit 1
  fi
  times+=($((shown - start)))
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
if ((n % 2)); then median=${sorted[n / 2]}; else median=$(((sorted[n / 2 - 1] + sorted[n / 2]) / 2)); fi
echo "startup_to_main_window_shown_ms $median"
echo "startup_to_main_window_shown_min_ms ${sorted[0]}"
echo "startup_to_main_window_shown_max_ms ${sorted[n - 1]}"
