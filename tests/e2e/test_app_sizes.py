"""The Apps & Leftovers rows' sizes and running marks, on a home holding a
Flatpak app deployed as Flatpak lays it out (every file a hard link into the
installation's object store), an AppImage of the user's also kept in
~/Downloads, entries named like programs that run (dash, sleep) whose own
programs do not, and an app whose own program runs."""

import os
import shutil
import signal
import subprocess
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home
from test_apps import allocate, size_in_bytes, trash_list, write

COMMIT = "4f1c0de5a7b9e2d3c4b5a6978877665544332211aabbccddeeff001122334455"


def deploy_flatpak(installation, app_id, name, megabytes):
    """A Flatpak app as Flatpak deploys it: the commit's files hard-linked
    from repo/objects, current/active leading to the commit, the entry
    exported to exports/share/applications."""
    deploy = os.path.join(installation, "app", app_id, "x86_64/stable", COMMIT)
    entry = "[Desktop Entry]\nType=Application\nName=%s\nExec=flatpak run %s\nX-Flatpak=%s\n" % (
        name, app_id, app_id)
    files = {
        "metadata": "[Application]\nname=%s\n" % app_id,
        "export/share/applications/%s.desktop" % app_id: entry,
    }
    for n, (relative, text) in enumerate(files.items()):
        obj = os.path.join(installation, "repo/objects/%02x" % n, COMMIT + ".file")
        write(obj, text=text)
        os.makedirs(os.path.dirname(os.path.join(deploy, relative)), exist_ok=True)
        os.link(obj, os.path.join(deploy, relative))
    for n, relative in enumerate(("files/bin/" + name.lower(), "files/share/%s/data.pak" % app_id), start=10):
        obj = os.path.join(installation, "repo/objects/%02x" % n, COMMIT + ".file")
        allocate(obj, megabytes * 1_000_000 // 2)
        os.makedirs(os.path.dirname(os.path.join(deploy, relative)), exist_ok=True)
        os.link(obj, os.path.join(deploy, relative))
    os.symlink(COMMIT, os.path.join(installation, "app", app_id, "x86_64/stable/active"))
    os.symlink("x86_64/stable", os.path.join(installation, "app", app_id, "current"))
    exported = os.path.join(installation, "exports/share/applications")
    os.makedirs(exported, exist_ok=True)
    os.symlink(os.path.join(deploy, "export/share/applications/%s.desktop" % app_id),
               os.path.join(exported, app_id + ".desktop"))


def sizes_home():
    """Returns the home, the folder of programs outside it and the
    environment the program runs in."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-sizes-")
    elsewhere = tempfile.mkdtemp(prefix="corvalinth-e2e-programs-")
    make_home(home)
    flatpak = os.path.join(home, ".local/share/flatpak")
    deploy_flatpak(flatpak, "org.acme.Atlas", "Atlas", 16)
    entries = os.path.join(home, ".local/share/applications")

    def entry(desktop_id, name, program):
        write(os.path.join(entries, desktop_id + ".desktop"),
              text="[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%U\n" % (name, program))

    def app_image(name, size=300_000):
        path = os.path.join(home, "Apps", name + ".AppImage")
        write(path, text=None, size=size, mode=0o755)
        return path

    # An AppImage the user also keeps in Downloads: moving it frees nothing.
    write(os.path.join(home, "Downloads/Linked.AppImage"), size=2_000_000, mode=0o755)
    os.makedirs(os.path.join(home, "Apps"), exist_ok=True)
    os.link(os.path.join(home, "Downloads/Linked.AppImage"), os.path.join(home, "Apps/Linked.AppImage"))
    entry("linked", "Linked", os.path.join(home, "Apps/Linked.AppImage"))
    # Entries named like programs that run, whose own programs do not.
    entry("dash", "Dash", app_image("Dash"))
    entry("sleep", "Sleep Timer", app_image("SleepTimer"))
    # An app whose own program runs: a copy of sleep outside the home.
    clock = os.path.join(elsewhere, "opt/clock/clock")
    os.makedirs(os.path.dirname(clock))
    shutil.copy("/bin/sleep", clock)
    entry("clock-app", "Clock", clock)
    # Flatpak's own command, which its entries start, stands outside the home.
    write(os.path.join(elsewhere, "bin/flatpak"), text="#!/bin/sh\nexit 0\n", mode=0o755)
    environment = {"XDG_DATA_DIRS": os.path.join(flatpak, "exports/share") + ":/usr/local/share:/usr/share",
                   "PATH": os.path.join(elsewhere, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin")}
    return home, elsewhere, environment


class AppSizesTest(ProgramTest):
    def run_in_background(self, *command):
        """A real process, in a group of its own, ended with the test."""
        process = subprocess.Popen(list(command), start_new_session=True, stdout=subprocess.DEVNULL)

        def end():
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        self.addCleanup(end)
        return process

    def open_pane(self, appearance):
        home, elsewhere, environment = sizes_home()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, elsewhere, True)
        # The shell itself, and sleep under it.
        self.run_in_background("/usr/bin/dash", "-c", "sleep 300; exit 0")
        self.run_in_background(os.path.join(elsewhere, "opt/clock/clock"), "300")
        app = self.start(home=home, environment=environment, appearance=appearance)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Clock", timeout=60)
        toggle = app.find("check box", "System apps")
        app.click(toggle)
        app.wait_for(lambda: app.is_checked(toggle), what="system apps to show")
        app.find("label", "Atlas")
        app.park_pointer()
        app.refresh()
        return app, home

    def row(self, app, name):
        """The labels of the row named `name`, in the accessibility tree's
        order: from its name to its Open button."""
        out = None
        for node in app.all():
            try:
                role, text = node.getRoleName(), node.name
            except Exception:  # gone while the list redraws
                continue
            if out is None:
                if role == "label" and text == name:
                    out = []
            elif role == "push button" and text == "Open " + name:
                return out
            elif role == "label":
                out.append(text)
        self.fail("no row named %r" % name)

    def app_size(self, app, name):
        sizes = [label for label in self.row(app, name) if label.startswith("App, ")]
        self.assertEqual(len(sizes), 1, (name, self.row(app, name)))
        return size_in_bytes(sizes[0][len("App, "):])

    def test_sizes_and_running_marks(self):
        for look in ("light", "dark"):
            app, home = self.open_pane(look)
            app.screenshot("apps-sizes-and-running-%s-e2e" % look)
            # Flatpak's hard links into its store make no app small: it
            # shows what it takes up, as it is never moved.
            self.assertGreater(self.app_size(app, "Atlas"), 15_000_000)
            self.assertIn("Flatpak", self.row(app, "Atlas"))
            # An app the user may move still counts what moving it frees.
            self.assertLess(self.app_size(app, "Linked"), 50_000)
            # Running marks: only the app whose own program runs.
            self.assertIn("running", self.row(app, "Clock"))
            for name in ("Dash", "Sleep Timer", "Linked", "Atlas"):
                self.assertNotIn("running", self.row(app, name), name)
            app.stop()

    def test_an_entry_named_like_a_running_program_is_uninstalled(self):
        app, home = self.open_pane("light")
        entry = os.path.join(home, ".local/share/applications/dash.desktop")
        program = os.path.join(home, "Apps/Dash.AppImage")
        x, y = app.centre(app.find("label", "Dash"))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        app.click(app.find("push button", "Uninstall Dash"))
        app.find("heading", "Uninstall Dash?")
        app.screenshot_screen("apps-uninstall-dash-e2e")
        move = [n.name for n in app.all("push button")
                if n.name.startswith("Move ") and n.name.endswith(" to Trash") and n.name != "Move to Trash"]
        self.assertEqual(len(move), 1, move)
        app.click(app.find("push button", move[0]))
        app.wait_for(lambda: not os.path.exists(entry), timeout=20, what="the entry to move")
        app.wait_for(lambda: not app.exists("label", "Dash"), timeout=10, what="the row to go")
        self.assertEqual(trash_list(home), sorted([entry, program]))
        self.assertFalse(any("is running" in n.name for n in app.all("label")))
        app.screenshot("apps-after-uninstalling-dash-e2e")


if __name__ == "__main__":
    main()
