"""Drives the real Corvalinth window the way assistive technology does.

Every test script runs inside run_e2e.sh (a private X server and D-Bus
session). `Program` starts the accessibility bus once, makes a temporary home
holding a generated tree, starts the program in it and finds controls by
their accessible role and name; clicks go through xdotool at the control's
on-screen centre, keys through xdotool, screenshots through ImageMagick.

    from corvalinth_e2e import Program, ProgramTest

    class SidebarTest(ProgramTest):
        def test_overview_is_listed(self):
            app = self.start()                 # a fresh home and program
            app.click(app.find("list item", "Overview"))
            app.wait_for_text("Overview")
            app.screenshot("overview")
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

_bus_launcher = None


def _activatable_names():
    """The names the session bus would start a service for on demand."""
    from gi.repository import Gio

    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "ListActivatableNames", None, None, Gio.DBusCallFlags.NONE, -1)
    return sorted(name for name in reply.unpack()[0] if name != "org.freedesktop.DBus")


def _start_accessibility_bus():
    """The accessibility bus and registry, once per script."""
    global _bus_launcher
    if _bus_launcher is None:
        # Only what a test starts may answer on the bus: a service started on
        # demand (the machine's desktop portal) answers differently from one
        # machine to the next and keeps the stand-ins off their names.
        activatable = _activatable_names()
        if activatable:
            raise AssertionError("the session bus starts services on demand (run the script through run_e2e.sh): "
                                 + ", ".join(activatable))
        _bus_launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)


def _atspi():
    _start_accessibility_bus()
    import pyatspi  # imported late: it connects to the bus started above
    return pyatspi


def _start_portal(appearance):
    """The settings-portal stand-in; returns once it owns its bus name."""
    stub = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "portal_stub.py"),
                             appearance], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if stub.stdout.readline().strip() != "ready":
        raise AssertionError("the settings portal stand-in did not start")
    return stub


def _send_delete_window(window):
    """Sends WM_DELETE_WINDOW to an X window through libX11."""
    import ctypes

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    event = Event()
    event.message.type = 33  # ClientMessage
    event.message.window = window
    event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.message.format = 32
    event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.message.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


# What the program prints when a screen of it is wrong: any message that
# names a QML file and line (the engine's warnings do), a script error, a
# binding loop.
_QML_WARNING = re.compile(r"\.qml:\d+|\bTypeError\b|\bReferenceError\b|\bSyntaxError\b|Binding loop detected")


def qml_warnings(log):
    """The lines of a program's output that are QML warnings or script errors."""
    return [line for line in log.splitlines() if _QML_WARNING.search(line)]


# What a sound library prints when the machine has no sound to give: ALSA's
# error lines ("ALSA lib pcm.c:2664:(snd_pcm_open_noupdate) Unknown PCM
# default"). The program plays its sounds only where there is a way to, so
# any such line is a fault too.
_SOUND_NOISE = re.compile(r"^ALSA lib ")


def sound_noise(log):
    """The lines of a program's output that a sound library printed."""
    return [line for line in log.splitlines() if _SOUND_NOISE.search(line)]


def printed_faults(log):
    """Every line of a program's output that fails a test: QML warnings,
    script errors, binding loops and sound-library noise, in log order."""
    return [line for line in log.splitlines() if _QML_WARNING.search(line) or _SOUND_NOISE.search(line)]


def program_path():
    return os.environ.get("CORVALINTH_PROGRAM", "build/app/corvalinth")


def shots_folder():
    folder = os.environ.get("CORVALINTH_SHOTS", "build/e2e-shots")
    os.makedirs(folder, exist_ok=True)
    return folder


def make_home(root):
    """A home folder with XDG folders and a small tree of real files.

    Returns the folder "Projects" inside it: 3 folders, 9 files, about 6 MB.
    """
    for sub in (".config", ".cache", ".local/share", ".local/state", "Desktop", "Documents"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    with open(os.path.join(root, ".config", "user-dirs.dirs"), "w") as f:
        f.write('XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n')
    projects = os.path.join(root, "Projects")
    sizes = {"video": [3_000_000, 1_000_000], "photos": [400_000, 300_000, 200_000],
             "notes": [50_000, 40_000, 30_000, 20_000]}
    for folder, files in sizes.items():
        os.makedirs(os.path.join(projects, folder), exist_ok=True)
        for i, size in enumerate(files):
            with open(os.path.join(projects, folder, f"{folder}-{i}.bin"), "wb") as f:
                f.write(b"\x5a" * size)
    return projects


class Program:
    """One run of the program in its own temporary home."""

    def __init__(self, args=(), home=None, environment=None, width=1160, height=780, appearance=None):
        """`appearance` "dark" or "light" answers the program's question to the
        desktop's settings portal; None leaves the portal out (light)."""
        self.pyatspi = _atspi()
        self.portal = None
        if appearance:
            self.portal = _start_portal(appearance)
        self._own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="corvalinth-e2e-")
        if self._own_home:
            self.projects = make_home(self.home)
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local/state"),
            "XDG_RUNTIME_DIR": self._runtime_dir(),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
            "LANG": env.get("LANG", "C.UTF-8"),
        })
        # The engine's warnings must reach the log, whatever this shell filters.
        env.pop("QT_LOGGING_RULES", None)
        env.update(environment or {})
        self.env = env
        self.log_path = os.path.join(self.home, "program.log")
        self._final_log = None
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([program_path(), *args], env=env, stdout=self._log,
                                        stderr=subprocess.STDOUT)
        self.app = self._wait_for_application()
        self.window_id = self._wait_for_window()
        self.resize(width, height)
        # The window shows first and builds what it holds right after: keys
        # pressed before its menus exist would find no shortcut.
        self.find("menu bar", "File", timeout=30)

    # Starting and stopping -------------------------------------------------

    def _runtime_dir(self):
        path = os.path.join(self.home, ".runtime")
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _wait_for_application(self, timeout=30):
        desktop = self.pyatspi.Registry.getDesktop(0)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with status {self.process.returncode}:\n{self.log()}")
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == self.process.pid and app.childCount > 0:
                        return app
                except Exception:
                    continue
            time.sleep(0.2)
        raise AssertionError("the program's window did not appear on the accessibility bus:\n" + self.log())

    def _wait_for_window(self, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[-1]
            time.sleep(0.2)
        raise AssertionError("no visible X window belongs to the program")

    def log(self):
        """What the program printed so far (kept after stop())."""
        if self._final_log is not None:
            return self._final_log
        self._log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def qml_warnings(self):
        """The lines of the log that say a screen of the program is wrong."""
        return qml_warnings(self.log())

    def wait_exit(self, timeout=10):
        """The exit status, or None while the program still runs after `timeout`."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def is_running(self):
        return self.process.poll() is None

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            if self.wait_exit(5) is None:
                self.process.kill()
                self.process.wait()
        if self._final_log is None:
            # The log lives in the home, which may go now.
            self._final_log = self.log()
        self._log.close()
        if self.portal is not None:
            self.portal.terminate()
            self.portal.wait()
            self.portal = None
        if self._own_home:
            subprocess.run(["chmod", "-R", "u+rwX", self.home], capture_output=True)
            shutil.rmtree(self.home, ignore_errors=True)

    # The window ------------------------------------------------------------

    def resize(self, width, height):
        subprocess.run(["xdotool", "windowmove", self.window_id, "0", "0"], check=False)
        subprocess.run(["xdotool", "windowsize", "--sync", self.window_id, str(width), str(height)],
                       check=False, timeout=5)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id], check=False, timeout=5)
        time.sleep(0.4)

    def refresh(self):
        """Makes the window draw itself anew (without a window manager, what
        another window covered stays black until the next frame)."""
        geometry = subprocess.run(["xdotool", "getwindowgeometry", self.window_id], capture_output=True,
                                  text=True).stdout
        size = geometry.split("Geometry:")[-1].strip().split("x")
        width, height = int(size[0]), int(size[1])
        subprocess.run(["xdotool", "windowsize", "--sync", self.window_id, str(width - 1), str(height)], check=False,
                       timeout=5)
        self.resize(width, height)

    def close_window(self, window=None):
        """Asks the main window (or `window`, an id from window_named) to
        close, as a window manager's close button does (WM_DELETE_WINDOW)."""
        _send_delete_window(int(window or self.window_id))
        time.sleep(0.3)

    def park_pointer(self):
        """Moves the pointer off the window, so no hover shows in a screenshot."""
        subprocess.run(["xdotool", "mousemove", "1279", "799"], check=False)
        time.sleep(0.2)

    def screenshot(self, name):
        """Saves the main window as <shots>/<name>.png and returns the path."""
        path = os.path.join(shots_folder(), name + ".png")
        time.sleep(0.3)  # let the last frame land
        subprocess.run(["import", "-window", self.window_id, path], check=True, capture_output=True)
        return path

    def screenshot_screen(self, name):
        """Saves the whole screen (menus and dialogs included)."""
        path = os.path.join(shots_folder(), name + ".png")
        time.sleep(0.3)
        subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
        return path

    # Finding ---------------------------------------------------------------

    def _walk(self, node, depth=0):
        if node is None or depth > 60:
            return
        yield node
        try:
            count = node.childCount
        except Exception:
            return
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            yield from self._walk(child, depth + 1)

    def all(self, role=None, name=None, showing=True):
        """Every accessible with the role name ("push button", "label", ...) and
        the exact name; either may be None for any."""
        found = []
        for node in self._walk(self.app):
            try:
                if role is not None and node.getRoleName() != role:
                    continue
                if name is not None and node.name != name:
                    continue
                if showing and not node.getState().contains(self.pyatspi.STATE_SHOWING):
                    continue
            except Exception:
                continue
            found.append(node)
        return found

    def find(self, role, name, timeout=10):
        """The first showing accessible of that role and name; fails the test when
        none appears within `timeout` seconds."""
        deadline = time.time() + timeout
        while True:
            found = self.all(role, name)
            if found:
                return found[0]
            if time.time() > deadline:
                raise AssertionError(f"no {role!r} named {name!r}; showing: {self.describe()}")
            time.sleep(0.2)

    def exists(self, role, name):
        return bool(self.all(role, name))

    def names(self, role):
        return [node.name for node in self.all(role)]

    def describe(self, limit=120):
        items = [f"{n.getRoleName()}:{n.name!r}" for n in self.all() if n.name]
        return ", ".join(items[:limit])

    def wait_for(self, predicate, timeout=10, what="the condition"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate():
                return
            time.sleep(0.2)
        raise AssertionError(f"timed out waiting for {what}; showing: {self.describe()}")

    def described(self, description, timeout=10):
        """The showing accessible whose description is exactly this (the
        window's title and subtitle carry "Window title", "Window subtitle")."""
        deadline = time.time() + timeout
        while True:
            for node in self._walk(self.app):
                try:
                    if node.description == description and node.getState().contains(self.pyatspi.STATE_SHOWING):
                        return node
                except Exception:
                    continue
            if time.time() > deadline:
                raise AssertionError(f"nothing described {description!r}; showing: {self.describe()}")
            time.sleep(0.2)

    def title(self):
        return self.described("Window title").name

    def subtitle(self, timeout=10):
        """The window's subtitle, or "" when none shows."""
        try:
            return self.described("Window subtitle", timeout=timeout).name
        except AssertionError:
            return ""

    def wait_for_subtitle(self, predicate, timeout=20, what="the subtitle"):
        self.wait_for(lambda: predicate(self.subtitle(timeout=0)), timeout, what)

    def wait_for_text(self, text, role="label", timeout=10):
        """Waits until a showing accessible of `role` has exactly this name."""
        self.wait_for(lambda: self.exists(role, text), timeout, f"{role} {text!r}")

    def is_checked(self, node):
        return node.getState().contains(self.pyatspi.STATE_CHECKED)

    def is_enabled(self, node):
        return node.getState().contains(self.pyatspi.STATE_ENABLED)

    def is_selected(self, node):
        state = node.getState()
        return state.contains(self.pyatspi.STATE_SELECTED) or state.contains(self.pyatspi.STATE_CHECKED)

    # Acting ----------------------------------------------------------------

    def box(self, node):
        """A showing accessible's on-screen rectangle: (x, y, width, height)."""
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def centre(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def click(self, node, button=1):
        """A click at the centre of `node`: `button` 1 is the left button, 3
        the right one (a context menu)."""
        x, y = self.centre(node)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], check=True)
        time.sleep(0.3)

    def double_click(self, node):
        x, y = self.centre(node)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"],
                       check=True)
        time.sleep(0.3)

    def window_named(self, title, timeout=10):
        """The X window id of another window of the program (the settings
        window is "Corvalinth Settings")."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                                    "^" + title + "$"], capture_output=True, text=True).stdout.split()
            if found:
                return found[-1]
            time.sleep(0.2)
        raise AssertionError(f"no window titled {title!r}")

    def key(self, *keys, window=None):
        """xdotool key names: "ctrl+r", "ctrl+shift+d", "Escape", "Return";
        sent to the main window, or to `window` (an id from window_named)."""
        subprocess.run(["xdotool", "windowfocus", window or self.window_id], check=False)
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)
        time.sleep(0.3)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
        time.sleep(0.2)

    def settings_file(self):
        return os.path.join(self.home, ".config", "Vestrami", "Corvalinth.conf")

    def settings_text(self):
        """What the settings file holds ("" while there is none)."""
        try:
            with open(self.settings_file()) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def compare_home_from_one_mb(self):
        """Scans the home (Ctrl+R), opens Duplicates, sets the size floor to
        1.0 MB and starts the comparison."""
        self.key("ctrl+r")
        self.wait_for(lambda: self.title() == "Storage Map", timeout=30, what="the scanned home")
        self.key("ctrl+5")
        self.wait_for(lambda: self.title() == "Duplicates")
        self.click(self.find("check box", "1.0 MB"))
        self.wait_for(lambda: "duplicateMinimumSize=1000000" in self.settings_text(), what="the stored size floor")
        self.click(self.find("push button", "Find Duplicates"))


# The window's default size and its smallest, where screenshots are taken.
WINDOW_SIZES = [(1160, 780), (940, 620)]


class ProgramTest(unittest.TestCase):
    """Stops every program a test started, and names the log on failure."""

    def setUp(self):
        self._programs = []

    def start(self, *args, **kwargs):
        program = Program(*args, **kwargs)
        self._programs.append(program)
        return program

    def own_home(self, home):
        """`home`, removed when the test ends."""
        self.addCleanup(shutil.rmtree, home, True)
        return home

    def start_scanned(self, look):
        """The program in `look` with its home folder scanned (Ctrl+R)."""
        app = self.start(appearance=look)
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the scanned home")
        return app

    def tearDown(self):
        outcome = getattr(self, "_outcome", None)
        failed = outcome is not None and (not getattr(outcome, "success", True)
                                          or any(error for _, error in getattr(outcome, "errors", []) or []))
        for program in reversed(self._programs):
            if failed:
                print(program.log())
            program.stop()
        # A warning of the QML engine is a fault of a screen even when every
        # check of the test held; so is a sound library's complaint.
        warnings = [line for program in self._programs for line in printed_faults(program.log())]
        if warnings:
            shown = warnings[:40] + (["... and %d more" % (len(warnings) - 40)] if len(warnings) > 40 else [])
            self.fail("the program printed %d warning(s):\n%s" % (len(warnings), "\n".join(shown)))


def main():
    unittest.main()
