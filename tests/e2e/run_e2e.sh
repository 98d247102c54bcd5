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
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    dbus-run-session -- /usr/bin/python3 -W ignore "$@"
