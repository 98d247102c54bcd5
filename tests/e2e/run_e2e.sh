#!/bin/sh
# Runs one end-to-end test script against the real program: a private X
# server (Xvfb), a private D-Bus session and, inside the script, the
# accessibility bus. Usage: run_e2e.sh SCRIPT.py [unittest arguments]
# The program and the screenshot folder come from CORVALINTH_PROGRAM and
# CORVALINTH_SHOTS (ctest sets both).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
export PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1

session="$(mktemp -d "${TMPDIR:-/tmp}/corvalinth-e2e-session.XXXXXX")"
xvfb=""
finish() {
    status=$?
    if [ "$status" -ne 0 ] && [ -s "$session/xvfb.log" ]; then
        echo "--- Xvfb (display ${DISPLAY:-none}) said:" >&2
        cat "$session/xvfb.log" >&2
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$session"
    exit "$status"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# Xvfb picks a free display itself and writes its number once it takes
# clients. Picking one by looking for lock files (xvfb-run -a) races with
# every other run starting at the same moment; a server started that way for
# the same number can still end ours before it locks its number, so a
# display that does not answer is given up and another one started.
start_display() {
    : >"$session/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$session/display" >"$session/xvfb.log" 2>&1 &
    xvfb=$!
    waited=0
    until [ "$(wc -l <"$session/display")" -ge 1 ]; do
        if ! kill -0 "$xvfb" 2>/dev/null; then
            return 1
        fi
        waited=$((waited + 1))
        if [ "$waited" -gt 300 ]; then
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(head -n 1 "$session/display")"
    export DISPLAY
    xdotool getdisplaygeometry >/dev/null 2>"$session/probe.log" && kill -0 "$xvfb" 2>/dev/null
}

unset XAUTHORITY WAYLAND_DISPLAY
tries=0
until start_display; do
    tries=$((tries + 1))
    cat "$session/xvfb.log" "$session/probe.log" >&2 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
    if [ "$tries" -ge 5 ]; then
        echo "run_e2e.sh: no display of our own after $tries tries" >&2
        exit 1
    fi
    echo "run_e2e.sh: the display did not answer; starting another" >&2
done

# A session bus that lists no service folders: nothing is started on demand
# (a desktop portal installed on this machine would otherwise take the names
# the tests' stand-ins own), so only what a test starts itself answers.
cat >"$session/bus.conf" <<'BUS'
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

dbus-run-session --config-file="$session/bus.conf" -- /usr/bin/python3 -W ignore "$@"
