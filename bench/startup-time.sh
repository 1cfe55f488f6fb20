#!/usr/bin/env bash
# Start-up time and idle memory under Xvfb, the median of 10 runs (or $1), each run in a new home.
# - exec to "Main window shown": from the moment the program is executed to the log line;
# - "started" to "Main window shown": the part the program's own log covers;
# - idle RSS: the program's resident memory once it sits on the photo menu and stops using the processor.
# Prints `name value` lines (milliseconds, megabytes). The program is build/bin/TandrelStudio, or
# $TANDREL_EXECUTABLE.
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
# Milliseconds since the epoch of the first log line holding $1; the stamps are "[dd.MM.yyyy hh:mm:ss.zzz]"
# in local time.
stamp_ms() {
  local when
  when=$(sed -n "s/^\[\([0-9]*\)\.\([0-9]*\)\.\([0-9]*\) \([0-9:]*\)\.\([0-9]*\)\].*$1.*/\3-\2-\1 \4.\5/p" "$2" | head -1)
  [ -n "$when" ] && date -d "$when" +%s%3N
}
# Processor ticks the process has used so far (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
median() {
  local sorted n
  sorted=($(printf '%s\n' "$@" | sort -n))
  n=${#sorted[@]}
  if ((n % 2)); then echo "${sorted[n / 2]}"; else echo $(((sorted[n / 2 - 1] + sorted[n / 2]) / 2)); fi
}

from_exec=()
from_started=()
idle_kb=()
for i in $(seq 1 "$runs"); do
  home=$work/home-$i
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" "$home/run"
  chmod 700 "$home/run"
  log=$home/.local/state/Varnholt/Logs/DisplayLogger.txt
  # The subshell notes the time and becomes the program: nothing runs between the two.
  (
    echo "${EPOCHREALTIME/[.,]/}" > "$home/exec-us"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
      XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DBUS_SESSION_BUS_ADDRESS=disabled: \
      exec "$exe" > "$home/out.txt" 2>&1
  ) &
  pid=$!
  for _ in $(seq 1 300); do
    grep -q "Main window shown" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # Idle: no processor time used for half a second (at most 15 s of waiting).
  last=$(cpu_ticks "$pid" || echo 0)
  quiet=0
  for _ in $(seq 1 150); do
    sleep 0.1
    now=$(cpu_ticks "$pid" || echo "$last")
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
    ((quiet >= 5)) && break
  done
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exec_ms=$(($(cat "$home/exec-us") / 1000))
  start=$(stamp_ms "started" "$log" 2>/dev/null || true)
  shown=$(stamp_ms "Main window shown" "$log" 2>/dev/null || true)
  if [ -z "$start" ] || [ -z "$shown" ] || [ -z "$rss" ]; then
    echo "run $i: no start-up lines in $log, or no memory figure" >&2
    cat "$home/out.txt" >&2
    exit 1
  fi
  from_exec+=($((shown - exec_ms)))
  from_started+=($((shown - start)))
  idle_kb+=("$rss")
done

sorted=($(printf '%s\n' "${from_exec[@]}" | sort -n))
echo "exec_to_main_window_shown_ms $(median "${from_exec[@]}")"
echo "exec_to_main_window_shown_min_ms ${sorted[0]}"
echo "exec_to_main_window_shown_max_ms ${sorted[${#sorted[@]} - 1]}"
echo "startup_to_main_window_shown_ms $(median "${from_started[@]}")"
echo "idle_rss_mb $(awk -v kb="$(median "${idle_kb[@]}")" 'BEGIN { printf "%.1f\n", kb / 1024 }')"
