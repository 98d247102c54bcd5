#!/bin/sh
# Start-up of the real program under Xvfb, with its window pinged all along
# by bench/ping_probe.py as a window manager pings it (_NET_WM_PING).
#
#   bench/startup.sh [BUILD] [RUNS] [NODES]        restore: a home of NODES nodes
#       whose last scan is saved; Ctrl+2 is pressed as soon as the window
#       shows its menus
#   bench/startup.sh --open FOLDER [BUILD] [RUNS]  the program measures FOLDER
#       (an empty folder, /usr) in a fresh home with nothing saved
#   bench/startup.sh --compare [BUILD] [RUNS]      the program in a fresh home
#       and a bare Qt Quick window (a label and a button, built with the same
#       Qt: bench/bare_window), started in turn, RUNS times each
#
# Each run prints when the window was mapped and first answered a ping of
# its window manager (firstAnswer), the window's first frame and its first
# frame with the menus and panes built (builtFrame; seconds from the start
# of the process), the Storage Map frame with the restored tree (restore only), the
# longest a ping waited for its answer from the first frame on (a ping sent
# before the first frame counts from the first frame), and the program's
# peak resident memory. The last line gives the medians. The window is
# watched for STARTUP_WATCH_SECONDS (default 8) after it appears; a ping
# still unanswered when the run ends counts as ten seconds, so on a heavily
# loaded machine, where the first frame can come after 5 s, give it longer.
set -eu
open=""
compare=""
if [ "${1:-}" = "--open" ]; then
  open="$(cd "$2" && pwd)"
  shift 2
elif [ "${1:-}" = "--compare" ]; then
  compare=1
  shift
fi
build="${1:-build}"
runs="${2:-10}"
nodes="${3:-40000}"
watch="${STARTUP_WATCH_SECONDS:-8}"
program="${STARTUP_PROGRAM:-$(cd "$build/app" && pwd)/corvalinth}"
bare=""
if [ -n "$compare" ]; then
  bare="$(cd "$build/bench/bare_window" && pwd)/corvalinth-bare-window"
  watch="${STARTUP_WATCH_SECONDS:-3}"
fi
probe="$(cd "$(dirname "$0")" && pwd)/ping_probe.py"
home="$(mktemp -d /tmp/corvalinth-startup-XXXXXX)"
trap 'rm -rf "$home"' EXIT

if [ -z "$open" ] && [ -z "$compare" ]; then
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
PY
fi
for sub in .config .cache .local/share .local/state; do mkdir -p "$home/$sub"; done

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
       XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home"
export QT_QPA_PLATFORM=xcb
saved="$home/.local/share/Vestrami/Scans/last-scan.json"

# A private session bus that starts no service: a desktop portal activated
# from nothing takes seconds here and is not the program's doing (on a
# desktop it runs already, or there is none).
cat >"$home/bus.conf" <<'BUS'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS

xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session --config-file="$home/bus.conf" -- sh -s "$program" "$home" "$saved" "$runs" "$probe" "$open" "$watch" "$bare" <<'RUN'
program="$1"; home="$2"; saved="$3"; runs="$4"; probe="$5"; open="$6"; watch="$7"; bare="$8"
if [ -z "$open" ] && [ -z "$bare" ]; then
  # First run: measure the home so the last scan is saved.
  "$program" "$home" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do [ -s "$saved" ] && break; sleep 0.1; done
  sleep 1
  kill "$pid"; wait "$pid" 2>/dev/null || true
  [ -s "$saved" ] || { echo "no saved scan" >&2; exit 1; }
fi

export QT_LOGGING_RULES="corvalinth.startup.info=true"
# Wall-clock stamps of the program's own messages.
export QT_MESSAGE_PATTERN="%{time yyyy-MM-ddTHH:mm:ss.zzz} %{message}"
for run in $(seq "$runs"); do
 for window in corvalinth ${bare:+bare}; do
  log="$home/run-$run-$window.log"
  start=$(date +%s.%N)
  if [ "$window" = bare ]; then
    /usr/bin/python3 "$probe" "$watch" "$log" -- "$bare" >"$home/probe-$run.json"
  elif [ -n "$bare" ]; then
    /usr/bin/python3 "$probe" "$watch" "$log" -- "$program" >"$home/probe-$run.json"
  elif [ -n "$open" ]; then
    /usr/bin/python3 "$probe" "$watch" "$log" -- "$program" "$open" >"$home/probe-$run.json"
  else
    /usr/bin/python3 "$probe" "$watch" "$log" -- "$program" >"$home/probe-$run.json" &
    probe_pid=$!
    for _ in $(seq 300); do grep -q "first frame with the menus" "$log" 2>/dev/null && break; sleep 0.01; done
    xwindow=$(xdotool search --onlyvisible --name . | tail -1)
    [ -n "$xwindow" ] && xdotool windowfocus "$xwindow" key ctrl+2
    wait "$probe_pid"
  fi
  /usr/bin/python3 - "$log" "$home/probe-$run.json" "$start" "$run" "$window" <<'PY'
import datetime, json, sys
log, probe, start, run, window = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5]
def stamp(line):
    return datetime.datetime.strptime(line.split()[0], "%Y-%m-%dT%H:%M:%S.%f").timestamp()
first = built = mapframe = None
for line in open(log, errors="replace"):
    if "first frame" in line and first is None:
        first = stamp(line)
    if "with the menus" in line and built is None:
        built = stamp(line)
    if "map frame" in line and mapframe is None:
        mapframe = stamp(line)
result = json.load(open(probe))
longest = None
if first is not None:
    longest = 0.0
    for sent, answered in result["pings"]:
        if answered is None:
            answered = sent + 10  # never answered: counts as ten seconds
        if answered > first:
            longest = max(longest, answered - max(sent, first))
answered = [a for _, a in result["pings"] if a is not None]
out = {"run": int(run), "window": window,
       "mapped": None if result["mapped"] is None else round(result["mapped"] - start, 3),
       "firstAnswer": round(min(answered) - start, 3) if answered else None,
       "firstFrame": None if first is None else round(first - start, 3),
       "builtFrame": None if built is None else round(built - start, 3),
       "mapFrame": None if mapframe is None else round(mapframe - start, 3),
       "longestPingMs": None if longest is None else round(longest * 1000, 1),
       "pings": len(result["pings"]), "peakResidentMB": round((result["peakResidentKB"] or 0) / 1024, 1)}
print(json.dumps(out))
PY
 done
done | tee "$home/runs.jsonl"
/usr/bin/python3 - "$home/runs.jsonl" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
def median(key, window):
    values = [r[key] for r in runs if r["window"] == window and r[key] is not None]
    return round(statistics.median(values), 3) if values else None
keys = ("mapped", "firstAnswer", "firstFrame", "builtFrame", "mapFrame", "longestPingMs", "peakResidentMB")
summary = {w: {k: median(k, w) for k in keys} for w in sorted({r["window"] for r in runs})}
if "bare" in summary and summary["bare"]["firstAnswer"] and summary["corvalinth"]["firstAnswer"]:
    summary["firstAnswerRatio"] = round(summary["corvalinth"]["firstAnswer"] / summary["bare"]["firstAnswer"], 2)
print(json.dumps({"median": summary}))
PY
RUN
