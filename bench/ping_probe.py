#!/usr/bin/python3
"""Starts a program under the current X display and pings its window the way
a window manager does (_NET_WM_PING, EWMH), from the moment the window is
mapped, one ping at a time, 5 ms after each answer. The program answers a
ping from its GUI thread's event loop, so the time a ping waits for its
answer is the time that thread was busy elsewhere.

    ping_probe.py SECONDS LOG -- PROGRAM [ARGS...]

Runs PROGRAM (its standard output and error go to LOG) for SECONDS after its
window appeared, then ends it and prints one JSON object: `pings` as
[sent, answered] pairs of wall-clock seconds (answered null when no answer
came), `mapped` (wall-clock seconds of the window's mapping) and
`peakResidentKB` (VmHWM of the program when it was ended).

The probe is the display's window manager (it maps and places windows as
they ask, nothing more), since answers to pings go to the window manager.
A real window manager pings only now and then (before closing a window, on
focus); this probe pings all the time, so no stall goes unseen.
"""

import ctypes
import json
import os
import select
import subprocess
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_void_p]

SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20
MAP_NOTIFY = 19
MAP_REQUEST = 20
CONFIGURE_REQUEST = 23
CLIENT_MESSAGE = 33


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class MapRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class ConfigureRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("message", ClientMessage), ("map", MapEvent),
                ("map_request", MapRequest), ("configure", ConfigureRequest), ("pad", ctypes.c_long * 24)]


def window_pid(display, window, atom):
    kind, fmt, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, atom, 0, 1, 0, 6, ctypes.byref(kind), ctypes.byref(fmt),
                              ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return None
    pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[0] if count.value else None
    x11.XFree(data)
    return pid


def descends_from(pid, ancestor):
    """True when `pid` is `ancestor` or one of its descendants (the program
    may be started through a wrapper such as perf)."""
    for _ in range(16):
        if pid == ancestor:
            return True
        try:
            with open(f"/proc/{pid}/status") as f:
                pid = next(int(l.split()[1]) for l in f if l.startswith("PPid:"))
        except (OSError, StopIteration):
            return False
        if pid <= 1:
            return False
    return False


def peak_resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    seconds, log_path = float(sys.argv[1]), sys.argv[2]
    command = sys.argv[sys.argv.index("--") + 1:]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("ping_probe: cannot open the X display")
    root = x11.XDefaultRootWindow(display)
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
    pid_atom = x11.XInternAtom(display, b"_NET_WM_PID", 0)
    # Answers to pings are sent to the root window for the window manager:
    # the probe is that window manager (the only client redirecting the
    # root's children), so it maps and places windows as they ask.
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT)
    x11.XFlush(display)
    fd = x11.XConnectionNumber(display)

    log = open(log_path, "wb")
    program = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
    window, mapped, pings, window_owner = None, None, [], None
    outstanding, next_ping, serial = None, 0.0, 0
    deadline = time.monotonic() + 30
    event = Event()
    while time.monotonic() < deadline and program.poll() is None:
        now = time.monotonic()
        if window and outstanding is None and now >= next_ping and not os.environ.get("PING_PROBE_SILENT"):
            serial += 1
            message = Event()
            message.message.type = CLIENT_MESSAGE
            message.message.window = window
            message.message.message_type = protocols
            message.message.format = 32
            message.message.data[0] = ping
            message.message.data[1] = serial
            message.message.data[2] = window
            x11.XSendEvent(display, window, 0, 0, ctypes.byref(message))
            x11.XFlush(display)
            outstanding = serial
            pings.append([time.time(), None])
        wait = 0.05 if outstanding is not None or not window else max(0.0, next_ping - time.monotonic())
        if not x11.XPending(display):
            select.select([fd], [], [], wait)
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == MAP_REQUEST:
                x11.XMapWindow(display, event.map_request.window)
                x11.XFlush(display)
            elif event.type == CONFIGURE_REQUEST:
                c = event.configure
                changes = WindowChanges(c.x, c.y, c.width, c.height, c.border_width, c.above, c.detail)
                x11.XConfigureWindow(display, c.window, c.value_mask & 0x7F, ctypes.byref(changes))
                x11.XFlush(display)
            elif event.type == MAP_NOTIFY and window is None:
                owner = window_pid(display, event.map.window, pid_atom)
                if owner and descends_from(owner, program.pid):
                    window, mapped, window_owner = event.map.window, time.time(), owner
                    deadline = time.monotonic() + seconds
                    next_ping = time.monotonic()
            elif (event.type == CLIENT_MESSAGE and event.message.message_type == protocols
                  and event.message.data[0] == ping and event.message.data[1] == outstanding):
                pings[-1][1] = time.time()
                outstanding = None
                next_ping = time.monotonic() + 0.005
    peak = peak_resident_kb(window_owner or program.pid)
    program.terminate()
    try:
        program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    print(json.dumps({"mapped": mapped, "pings": pings, "peakResidentKB": peak}))


if __name__ == "__main__":
    main()
