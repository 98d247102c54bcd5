#!/bin/sh
# Start-up of the real program with a restored saved scan, under Xvfb:
# from process start to the window's first frame, and to the first frame of
# the storage map showing the restored tree (Ctrl+2 is pressed as soon as the
# window is up). Usage: bench/startup.sh [BUILD] [RUNS] [NODES]
set -eu
build="${1:-build}"
runs="${2:-10}"
nodes="${3:-40000}"
program="$(cd "$build/app" && pwd)/corvalinth"
home="$(mktemp -d /tmp/corvalinth-startup-XXXXXX)"
trap 'rm -rf "$home"' EXIT

# A home of NODES nodes: folders of 99 files each.
/usr/bin/python3 - "$home" "$nodes" <<'PY'
import os, sys
home, nodes = sys.argv[1], int(sys.argv[2])
folders = max(1, nodes // 100)
for f in range(folders):
    d = os.path.join(home, "data", f"folder-{f:04d}")
    os.makedirs(d)
    for i in range(99):
        with open(os.path.join(d, f"file-{i:02d}.txt"), "wb") as out:
            out.write(b"x" * (100 + 37 * i))
for sub in (".config", ".cache", ".local/share", ".local/state"):
    os.makedirs(os.path.join(home, sub), exist_ok=True)
PY

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
       XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home"
export QT_QPA_PLATFORM=xcb
saved="$home/.local/share/Vestrami/Scans/last-scan.json"

xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- sh -s "$program" "$home" "$saved" "$runs" <<'RUN'
program="$1"; home="$2"; saved="$3"; runs="$4"
# First run: measure the home so the last scan is saved.
"$program" "$home" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 600); do [ -s "$saved" ] && break; sleep 0.1; done
sleep 1
kill "$pid"; wait "$pid" 2>/dev/null || true
[ -s "$saved" ] || { echo "no saved scan" >&2; exit 1; }

export QT_LOGGING_RULES="corvalinth.startup.info=true"
# Wall-clock stamps of the program's own messages, against the moment it was
# started here.
export QT_MESSAGE_PATTERN="%{time yyyy-MM-ddTHH:mm:ss.zzz} %{message}"
since_start() { awk -v a="$(date -d "$1" +%s.%N)" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
for run in $(seq "$runs"); do
  log="$home/run-$run.log"
  start=$(date +%s.%N)
  "$program" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do grep -q "first frame" "$log" && break; sleep 0.01; done
  window=$(xdotool search --onlyvisible --pid "$pid" | tail -1)
  xdotool windowfocus "$window" key ctrl+2
  for _ in $(seq 600); do grep -q "map frame" "$log" && break; sleep 0.01; done
  first=$(since_start "$(grep "first frame" "$log" | awk '{print $1}')" "$start")
  map=$(since_start "$(grep "map frame" "$log" | awk '{print $1}')" "$start")
  files=$(grep "map frame" "$log" | sed 's/.* of \([0-9]*\) files/\1/')
  echo "run $run: first frame ${first}s, map with the restored tree (${files} files) ${map}s"
  kill "$pid"; wait "$pid" 2>/dev/null || true
done
RUN
