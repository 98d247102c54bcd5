"""The Apps & Leftovers pane on a home holding a user-local application (its
desktop entry and its program unpacked in a folder with the files it needs,
its settings in ~/.config and its cache in ~/.cache) and the settings folder
of an application that is gone: clearing the cache, uninstalling the
application (its folder stays) and moving the leftover, each checked on disk
and in the Trash (trash-list)."""

import os
import re
import shutil
import subprocess
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home


def write(path, size=0, text=None, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w" if text is not None else "wb") as f:
        f.write(text if text is not None else b"\x42" * size)
    if mode is not None:
        os.chmod(path, mode)


def fixture_home():
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-apps-")
    make_home(home)
    program = os.path.join(home, "Apps", "sketchpad", "sketchpad")
    write(program, text="#!/bin/sh\nexit 0\n", mode=0o755)
    write(os.path.join(home, "Apps", "sketchpad", "brushes.dat"), 300_000)
    write(os.path.join(home, ".local/share/applications/sketchpad.desktop"),
          text="[Desktop Entry]\nType=Application\nName=Sketchpad\nExec=%s %%F\nIcon=sketchpad\n" % program)
    write(os.path.join(home, ".config/sketchpad/settings.ini"), 40_000)
    write(os.path.join(home, ".cache/sketchpad/thumbs.bin"), 900_000)
    write(os.path.join(home, ".config/org.gone.Painter/state.db"), 1_500_000)
    return home


def suite_home():
    """Two entries that run one program kept in the home: an office suite's
    Writer and Calc, each with settings of its own."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-suite-")
    make_home(home)
    program = os.path.join(home, "Apps", "suite", "program", "soffice")
    write(program, text="#!/bin/sh\nexit 0\n", mode=0o755)
    for app, name in (("writer", "Suite Writer"), ("calc", "Suite Calc")):
        write(os.path.join(home, ".local/share/applications/suite-%s.desktop" % app),
              text="[Desktop Entry]\nType=Application\nName=%s\nExec=%s --%s %%U\nIcon=suite-%s\n"
              % (name, program, app, app))
        write(os.path.join(home, ".config/suite-%s/registry.xml" % app), 60_000)
    return home


def borrowed_program_home():
    """A launcher of the user's own, "My Project", that opens a folder in an
    editor installed as a Snap (its entry in a system data folder, its
    program on the PATH), beside the editor's settings in ~/.config/Code.
    Returns the home, the folder standing for the system's folders and the
    environment the program runs in."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-borrowed-")
    make_home(home)
    system = tempfile.mkdtemp(prefix="corvalinth-e2e-system-")
    editor = os.path.join(system, "snap/bin/code")
    write(editor, text="#!/bin/sh\nexit 0\n", mode=0o755)
    write(os.path.join(system, "share/applications/code_code.desktop"),
          text="[Desktop Entry]\nType=Application\nName=Visual Editor\nExec=%s --new-window %%F\n"
               "Icon=code\nStartupWMClass=Code\nX-SnapInstanceName=code\n" % editor)
    write(os.path.join(home, "work/myproj/README.md"), text="my project\n")
    write(os.path.join(home, ".local/share/applications/my-project.desktop"),
          text="[Desktop Entry]\nType=Application\nName=My Project\nExec=code ~/work/myproj\nIcon=code\n")
    write(os.path.join(home, ".config/Code/User/settings.json"), 80_000)
    write(os.path.join(home, ".config/Code/Cache/data_0"), 400_000)
    environment = {
        "PATH": os.path.dirname(editor) + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
        "XDG_DATA_DIRS": os.path.join(system, "share") + ":/usr/local/share:/usr/share",
    }
    return home, system, environment


def allocate(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        os.posix_fallocate(f.fileno(), 0, size)


def stores_home():
    """The user-local application's home with four 60 MB folders in
    ~/.local/share that no app claims: a gopass store and notmuch's mail
    database in their default places, a password store under a name of its
    own, and plain data."""
    home = fixture_home()
    share = os.path.join(home, ".local/share")
    for store in ("gopass/stores/root", "zzvault"):
        write(os.path.join(share, store, ".gpg-id"), text="0123456789ABCDEF\n")
        write(os.path.join(share, store, "web/bank.gpg"), 600)
        allocate(os.path.join(share, store, "archive.gpg"), 60_000_000)
    write(os.path.join(share, "notmuch/default/xapian/iamglass"), 200)
    allocate(os.path.join(share, "notmuch/default/xapian/postlist.glass"), 60_000_000)
    allocate(os.path.join(share, "Oldthing/data.bin"), 60_000_000)
    return home


def programs_folders_home():
    """The user-local application's home with 60 MB folders in
    ~/.local/share that no app claims by name: a folder of Wine prefixes, a
    Steam library, a game Heroic installed, plain data, and data whose file
    keeps a second link in ~/Documents."""
    home = fixture_home()
    share = os.path.join(home, ".local/share")
    os.makedirs(os.path.join(share, "wineprefixes/tax/drive_c/windows/system32"))
    write(os.path.join(share, "wineprefixes/tax/system.reg"), text="WINE REGISTRY Version 2\n")
    allocate(os.path.join(share, "wineprefixes/tax/drive_c/Program Files/Tax/tax.exe"), 60_000_000)
    write(os.path.join(share, "SteamLibrary/steamapps/appmanifest_70.acf"), text='"AppState"\n{\n}\n')
    allocate(os.path.join(share, "SteamLibrary/steamapps/common/Game/game.pak"), 60_000_000)
    allocate(os.path.join(share, "Heroicgames/Celeste/Celeste.pak"), 60_000_000)
    write(os.path.join(home, ".config/heroic/legendaryConfig/legendary/installed.json"),
          text='{"Salt": {"install_path": "%s/Heroicgames/Celeste"}}' % share)
    allocate(os.path.join(share, "Oldthing/data.bin"), 60_000_000)
    allocate(os.path.join(share, "Linkedthing/data.bin"), 60_000_000)
    os.link(os.path.join(share, "Linkedthing/data.bin"), os.path.join(home, "Documents/data.bin"))
    return home


def wrapped_home():
    """Apps of the user's own started through programs that are not theirs:
    Foo through the user's GPU wrapper in ~/.local/bin, which hands on a link
    on the PATH into ~/Apps/Foo; Bar by a shell that runs a VPN step in ~/bin
    first; Baz through env and another wrapper in ~/bin given options;
    Jot, a script of the user's in ~/.local/bin; and Sync, a shortcut that
    stops the user's own Syncthing binary in ~/bin through pkill, which the
    entry names without running it. The wrappers, the step and Syncthing are
    far bigger than an entry, and folders named after them lie beside the
    apps' own settings. Returns the home, the environment and a folder of
    stand-ins for the system's programs, outside the home."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-wrapped-")
    system = tempfile.mkdtemp(prefix="corvalinth-e2e-system-")
    make_home(home)
    write(os.path.join(system, "pkill"), text="#!/bin/sh\nexit 0\n", mode=0o755)
    padding = "#" + "x" * 150_000 + "\n"
    local_bin = os.path.join(home, ".local/bin")
    bin_ = os.path.join(home, "bin")
    write(os.path.join(local_bin, "gpu-run"), text="#!/bin/sh\n" + padding + 'exec "$@"\n', mode=0o755)
    write(os.path.join(bin_, "vpn-up"), text="#!/bin/sh\n" + padding + "exit 0\n", mode=0o755)
    write(os.path.join(bin_, "mywrap"), text="#!/bin/sh\n" + padding + 'shift 2\nexec "$@"\n', mode=0o755)
    write(os.path.join(local_bin, "jot"), text="#!/usr/bin/env python3\n" + padding + "print('jot')\n", mode=0o755)
    for name in ("Foo", "Bar", "Baz"):
        program = os.path.join(home, "Apps", name, name.lower())
        write(program, text="#!/bin/sh\nexit 0\n", mode=0o755)
        write(os.path.join(home, "Apps", name, name.lower() + ".pak"), 200_000)
    os.symlink(os.path.join(home, "Apps/Foo/foo"), os.path.join(local_bin, "foo"))
    with open(os.path.join(bin_, "syncthing"), "wb") as f:
        f.write(b"\x7fELF\x02\x01\x01" + b"\x00" * 150_000)
    os.chmod(os.path.join(bin_, "syncthing"), 0o755)
    write(os.path.join(home, ".config/syncthing/config.xml"), 30_000)
    execs = {
        "foo": "gpu-run foo %U",
        "bar": 'sh -c "vpn-up; ~/Apps/Bar/bar"',
        "baz": "env LANG=C mywrap -n 2 %s" % os.path.join(home, "Apps/Baz/baz"),
        "jot": "jot",
        "sync": "pkill syncthing",
    }
    for app, command in execs.items():
        write(os.path.join(home, ".local/share/applications/%s.desktop" % app),
              text="[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nIcon=%s\n" % (app.title(), command, app))
        write(os.path.join(home, ".config/%s/settings.ini" % app), 30_000)
    for name in ("gpu-run", "vpn-up", "mywrap"):
        write(os.path.join(home, ".config/%s/settings.ini" % name), 30_000)
    environment = {"PATH": local_bin + ":" + bin_ + ":" + system + ":/usr/bin:/bin"}
    return home, environment, system


def shortcuts_home():
    """Entries that only hand a program a document or a link, beside the
    data of those programs: Todo opens ~/Documents/todo.md in neovim,
    unpacked in ~/.local/nvim-linux-x86_64 and linked as ~/.local/bin/nvim,
    with its settings, data and state; Terraria opens the game through a
    game launcher's heroic:// link handed to the desktop's opener, beside
    the game's players and worlds; Draft opens a document in an AppImage of
    the user's. Tally, a single program in ~/bin with its own settings, is
    the control. The programs are far bigger than an entry. Returns the
    home, the environment and a folder of stand-ins for the system's
    programs, outside the home."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-shortcuts-")
    system = tempfile.mkdtemp(prefix="corvalinth-e2e-system-")
    make_home(home)
    write(os.path.join(system, "xdg-open"), text="#!/bin/sh\nexit 0\n", mode=0o755)
    padding = b"\x00" * 150_000
    nvim = os.path.join(home, ".local/nvim-linux-x86_64/bin/nvim")
    appimage = os.path.join(home, "Apps/Writer.AppImage")
    tally = os.path.join(home, "bin/tally")
    for path, head in ((nvim, b"\x7fELF\x02\x01\x01"), (appimage, b"\x7fELF\x02\x01\x01\x00AI\x02"),
                       (tally, b"\x7fELF\x02\x01\x01")):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(head + padding)
        os.chmod(path, 0o755)
    write(os.path.join(home, ".local/nvim-linux-x86_64/lib/nvim/parser/c.so"), 20_000)
    os.makedirs(os.path.join(home, ".local/bin"), exist_ok=True)
    os.symlink(nvim, os.path.join(home, ".local/bin/nvim"))
    write(os.path.join(home, "Documents/todo.md"), text="- milk\n")
    write(os.path.join(home, "Documents/draft.md"), text="# Draft\n")
    write(os.path.join(home, ".config/nvim/init.lua"), 3_000)
    write(os.path.join(home, ".local/share/nvim/lazy/plugin.lua"), 40_000)
    write(os.path.join(home, ".local/state/nvim/shada/main.shada"), 8_000)
    write(os.path.join(home, ".local/share/Terraria/Players/Me.plr"), 30_000)
    write(os.path.join(home, ".local/share/Terraria/Worlds/Home.wld"), 90_000)
    write(os.path.join(home, ".config/Writer/settings.json"), 6_000)
    write(os.path.join(home, ".config/tally/settings.ini"), 6_000)
    entries = {
        "todo": ("Todo", "nvim ~/Documents/todo.md"),
        "Terraria": ("Terraria", "xdg-open heroic://launch/legendary/Terraria"),
        "draft": ("Draft", "%s %s" % (appimage, os.path.join(home, "Documents/draft.md"))),
        "tally": ("Tally", tally + " %U"),
    }
    for entry, (name, command) in entries.items():
        write(os.path.join(home, ".local/share/applications/%s.desktop" % entry),
              text="[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nIcon=%s\n" % (name, command, entry))
    environment = {"PATH": os.path.join(home, ".local/bin") + ":" + system + ":/usr/bin:/bin"}
    return home, environment, system


def size_in_bytes(text):
    """ "4.1 KB" -> 4100.0; "512 bytes" -> 512.0."""
    number, unit = re.match(r"([\d.,]+)\s*(\w+)", text).groups()
    scale = {"bytes": 1, "byte": 1, "B": 1, "KB": 1e3, "MB": 1e6, "GB": 1e9, "TB": 1e12}[unit]
    return float(number.replace(",", "")) * scale


def trash_list(home):
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"))
    out = subprocess.run(["trash-list"], env=env, capture_output=True, text=True).stdout
    # trash-list also reads the trash folders of other mounts: keep this home's.
    paths = (line.split(" ", 2)[2] for line in out.splitlines() if line.count(" ") >= 2)
    return sorted(path for path in paths if path.startswith(home + "/"))


class AppsPaneTest(ProgramTest):
    def open_pane(self, appearance=None):
        home = fixture_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home, appearance=appearance)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Sketchpad", timeout=60)
        return app, home

    def buttons_starting(self, app, prefix, showing=True):
        return [n.name for n in app.all("push button", showing=showing)
                if n.name.startswith(prefix) and n.name != "Uninstall Completely"]

    def click_last(self, app, role, name):
        app.find(role, name)
        app.click(app.all(role, name)[-1])

    def test_clear_uninstall_and_leftover(self):
        app, home = self.open_pane()
        cache = os.path.join(home, ".cache/sketchpad")
        config = os.path.join(home, ".config/sketchpad")
        program = os.path.join(home, "Apps/sketchpad/sketchpad")
        entry = os.path.join(home, ".local/share/applications/sketchpad.desktop")
        leftover = os.path.join(home, ".config/org.gone.Painter")
        app.screenshot("apps-applications-e2e")

        # Opening the row ticks the cache the app rebuilds, and only that.
        app.click(app.find("push button", "Open Sketchpad"))
        cache_box = app.find("check box", next(n.name for n in app.all("check box")
                                                if n.name.startswith("Include Caches for Sketchpad")))
        self.assertTrue(app.is_checked(cache_box))
        config_box = next(n for n in app.all("check box") if n.name.startswith("Include Configuration for Sketchpad"))
        self.assertFalse(app.is_checked(config_box))
        app.screenshot("apps-row-open-e2e")

        clear = self.buttons_starting(app, "Clear ")
        self.assertEqual(len(clear), 1, clear)
        app.click(app.find("push button", clear[0]))
        app.find("heading", "%s of Sketchpad data?" % clear[0])
        # The dialog names what moves.
        self.assertTrue(any(n.name.endswith("Going to the Trash:\n~/.cache/sketchpad") for n in app.all("label")),
                        [n.name for n in app.all("label")])
        app.screenshot_screen("apps-clear-dialog-e2e")
        self.click_last(app, "push button", "Move to Trash")
        app.wait_for(lambda: not os.path.exists(cache), timeout=20, what="the cache to move")
        self.assertTrue(os.path.exists(config))
        self.assertTrue(os.path.exists(program))
        self.assertEqual(trash_list(home), [cache])

        # The program lies in a folder with the files it needs: uninstalling
        # moves the entry and the data, and the dialog and the receipt say
        # the folder stays.
        app.click(app.find("push button", "Uninstall Sketchpad"))
        app.find("heading", "Uninstall Sketchpad?")
        move = self.buttons_starting(app, "Move ")
        move = [name for name in move if name.endswith(" to Trash") and name != "Move to Trash"]
        self.assertEqual(len(move), 1, move)
        message = next(n.name for n in app.all("label") if n.name.startswith("The app's menu entry and 1 support item"))
        self.assertIn("Its folder ~/Apps/sketchpad stays where it is", message)
        self.assertIn("Going to the Trash:\n~/.local/share/applications/sketchpad.desktop\n~/.config/sketchpad\n",
                      message)
        app.screenshot_screen("apps-uninstall-dialog-e2e")
        app.click(app.find("push button", move[0]))
        app.wait_for(lambda: not os.path.exists(config), timeout=20, what="the entry and the data to move")
        self.assertTrue(os.path.exists(program))
        self.assertTrue(os.path.exists(os.path.join(home, "Apps/sketchpad/brushes.dat")))
        self.assertFalse(os.path.exists(entry))
        self.assertEqual(trash_list(home), sorted([cache, config, entry]))
        app.wait_for(lambda: not app.exists("label", "Sketchpad"), timeout=10, what="the row to go")
        app.wait_for(lambda: any("Its folder ~/Apps/sketchpad stays where it is" in n.name for n in app.all("label")),
                     timeout=10, what="the receipt to name the folder that stays")
        app.screenshot("apps-after-uninstall-kept-folder-e2e")

        # The leftover of the app that is gone moves when ticked and confirmed.
        app.click(app.find("page tab", "Leftovers"))
        app.wait_for(lambda: app.is_selected(app.find("page tab", "Leftovers")), what="the tab to read as current")
        self.assertFalse(app.is_selected(app.find("page tab", "Applications")))
        box = next(n for n in app.all("check box") if n.name.startswith("Select leftover org.gone.Painter"))
        self.assertFalse(app.is_checked(box))
        app.click(box)
        app.wait_for(lambda: app.is_checked(box), what="the leftover to be ticked")
        app.screenshot("apps-leftovers-e2e")
        app.click(app.find("push button", "Move to Trash"))
        app.find("heading", next(n.name for n in app.all("heading") if n.name.endswith("of leftovers to the Trash?")))
        self.click_last(app, "push button", "Move to Trash")
        app.wait_for(lambda: not os.path.exists(leftover), timeout=20, what="the leftover to move")
        self.assertIn(leftover, trash_list(home))
        # The receipt names what moved, under its own heading.
        app.wait_for_text("Moved to the Trash:", role="heading", timeout=10)
        moved = [n.name for n in app.all("label") if n.description == "Moved to the Trash"]
        self.assertEqual(moved, ["org.gone.Painter \u00b7 ~/.config/org.gone.Painter"])
        self.assertTrue(app.exists("label", next(n.name for n in app.all("label")
                                                  if n.name.startswith("Moved to Trash: org.gone.Painter"))))

    def test_clearing_the_configuration_says_the_settings_go(self):
        app, home = self.open_pane()
        config = os.path.join(home, ".config/sketchpad")
        app.click(app.find("push button", "Open Sketchpad"))
        config_box = next(n for n in app.all("check box") if n.name.startswith("Include Configuration for Sketchpad"))
        app.click(config_box)
        app.wait_for(lambda: app.is_checked(config_box), what="the configuration to be ticked")
        clear = self.buttons_starting(app, "Clear ")
        self.assertEqual(len(clear), 1, clear)
        app.click(app.find("push button", clear[0]))
        app.find("heading", "%s of Sketchpad data?" % clear[0])
        message = next(n.name for n in app.all("label") if n.name.startswith("2 items. "))
        app.screenshot_screen("apps-clear-configuration-dialog-e2e")
        # The sentence follows the list under it: the settings folder is listed, so the settings go.
        self.assertTrue(message.startswith(
            "2 items. Sketchpad stays installed, but this includes Configuration \u2014 its settings go, and it will "
            "start as though newly installed. "), message)
        self.assertNotIn("keeps its settings", message)
        self.assertIn("Going to the Trash:\n", message)
        self.assertIn("~/.config/sketchpad", message.split("Going to the Trash:\n", 1)[1])
        app.click(app.find("push button", "Cancel"))
        app.wait_for(lambda: not app.exists("heading", "%s of Sketchpad data?" % clear[0]), what="the dialog closed")
        self.assertTrue(os.path.exists(config))
        self.assertEqual(trash_list(home), [])

    def test_uninstalling_one_of_two_apps_of_one_program(self):
        home = suite_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Suite Writer", timeout=60)
        app.find("label", "Suite Calc")
        program = os.path.join(home, "Apps/suite/program/soffice")
        entries = os.path.join(home, ".local/share/applications")

        # Opening one row opens only that row.
        app.click(app.find("push button", "Open Suite Writer"))
        app.find("push button", "Close Suite Writer")
        self.assertTrue(app.exists("push button", "Open Suite Calc"))
        app.click(app.find("push button", "Uninstall Suite Writer"))
        app.find("heading", "Uninstall Suite Writer?")
        # The dialog says the shared program stays.
        self.assertTrue(any("stays where it is: another app runs it too" in n.name for n in app.all("label")),
                        [n.name for n in app.all("label")])
        app.screenshot_screen("apps-uninstall-shared-program-e2e")
        move = [name for name in self.buttons_starting(app, "Move ")
                if name.endswith(" to Trash") and name != "Move to Trash"]
        self.assertEqual(len(move), 1, move)
        app.click(app.find("push button", move[0]))
        writer_entry = os.path.join(entries, "suite-writer.desktop")
        app.wait_for(lambda: not os.path.exists(writer_entry), timeout=20, what="Writer's entry to move")
        app.wait_for(lambda: not app.exists("label", "Suite Writer"), timeout=10, what="Writer's row to go")
        self.assertEqual(trash_list(home), sorted([writer_entry, os.path.join(home, ".config/suite-writer")]))
        # Calc keeps its entry, its data and the program both ran.
        self.assertTrue(os.path.exists(os.path.join(entries, "suite-calc.desktop")))
        self.assertTrue(os.path.exists(os.path.join(home, ".config/suite-calc/registry.xml")))
        self.assertTrue(os.path.exists(program))
        self.assertTrue(app.exists("label", "Suite Calc"))
        app.screenshot("apps-after-uninstalling-writer-e2e")

    def test_a_launcher_of_another_apps_program_takes_only_its_entry(self):
        home, system, environment = borrowed_program_home()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, system, True)
        app = self.start(home=home, environment=environment)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "My Project", timeout=60)
        entry = os.path.join(home, ".local/share/applications/my-project.desktop")
        settings = os.path.join(home, ".config/Code")

        # The row's Uninstall shows while the pointer is over the row.
        x, y = app.centre(app.find("label", "My Project"))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        app.click(app.find("push button", "Uninstall My Project"))
        app.find("heading", "Uninstall My Project?")
        labels = [n.name for n in app.all("label")]
        app.screenshot_screen("apps-uninstall-launcher-of-another-program-e2e")
        message = next(name for name in labels if name.startswith("The app"))
        self.assertNotIn(".config/Code", message)
        # It keeps nothing in the home folder: no count of support items.
        self.assertTrue(message.startswith("The app's menu entry goes to the Trash. "), message)
        self.assertIn("Going to the Trash:\n~/.local/share/applications/my-project.desktop", message)
        move = [name for name in self.buttons_starting(app, "Move ")
                if name.endswith(" to Trash") and name != "Move to Trash"]
        self.assertEqual(len(move), 1, move)
        app.click(app.find("push button", move[0]))
        app.wait_for(lambda: not os.path.exists(entry), timeout=20, what="the entry to move")
        app.wait_for(lambda: not app.exists("label", "My Project"), timeout=10, what="the row to go")
        self.assertEqual(trash_list(home), [entry])
        self.assertTrue(os.path.exists(os.path.join(settings, "User/settings.json")))
        self.assertTrue(os.path.exists(os.path.join(home, "work/myproj/README.md")))

    def test_a_shell_launcher_with_the_editors_window_class_takes_only_its_entry(self):
        """A project launcher copied from the editor's entry: it runs the
        editor through a shell's -c command and kept StartupWMClass=Code."""
        home, system, environment = borrowed_program_home()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, system, True)
        entry = os.path.join(home, ".local/share/applications/shell-project.desktop")
        write(entry, text="[Desktop Entry]\nType=Application\nName=Shell Project\n"
                          "Exec=sh -c \"code --new-window ~/work/myproj\"\nIcon=code\nStartupWMClass=Code\n")
        app = self.start(home=home, environment=environment)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Shell Project", timeout=60)
        settings = os.path.join(home, ".config/Code")

        x, y = app.centre(app.find("label", "Shell Project"))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        app.click(app.find("push button", "Uninstall Shell Project"))
        app.find("heading", "Uninstall Shell Project?")
        message = next(n.name for n in app.all("label") if n.name.startswith("The app"))
        app.screenshot_screen("apps-uninstall-shell-launcher-e2e")
        self.assertNotIn(".config/Code", message)
        self.assertIn("Going to the Trash:\n~/.local/share/applications/shell-project.desktop\n\n", message)
        move = [name for name in self.buttons_starting(app, "Move ")
                if name.endswith(" to Trash") and name != "Move to Trash"]
        self.assertEqual(len(move), 1, move)
        app.click(app.find("push button", move[0]))
        app.wait_for(lambda: not os.path.exists(entry), timeout=20, what="the entry to move")
        app.wait_for(lambda: not app.exists("label", "Shell Project"), timeout=10, what="the row to go")
        self.assertEqual(trash_list(home), [entry])
        self.assertTrue(os.path.exists(os.path.join(settings, "User/settings.json")))
        self.assertTrue(os.path.exists(os.path.join(settings, "Cache/data_0")))

    def uninstall(self, app, name, shot):
        """Opens the uninstall dialog of the row named `name` and returns its
        message, after a screenshot."""
        x, y = app.centre(app.find("label", name))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        app.click(app.find("push button", "Uninstall " + name))
        app.find("heading", "Uninstall %s?" % name)
        message = next(n.name for n in app.all("label") if n.name.startswith("The app"))
        app.screenshot_screen(shot)
        return message

    def confirm_uninstall(self, app):
        move = [name for name in self.buttons_starting(app, "Move ")
                if name.endswith(" to Trash") and name != "Move to Trash"]
        self.assertEqual(len(move), 1, move)
        app.click(app.find("push button", move[0]))

    def test_an_uninstall_takes_neither_a_wrapper_nor_a_step(self):
        home, environment, system = wrapped_home()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, system, True)
        app = self.start(home=home, environment=environment)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        for name in ("Foo", "Bar", "Baz", "Jot", "Sync"):
            app.find("label", name, timeout=60)
        entries = os.path.join(home, ".local/share/applications")
        kept = [os.path.join(home, p) for p in (".local/bin/gpu-run", "bin/vpn-up", "bin/mywrap", ".local/bin/jot",
                                                 ".local/bin/foo", "bin/syncthing", ".config/gpu-run",
                                                 ".config/vpn-up", ".config/mywrap", ".config/syncthing")]
        # Each row counts its entry as the app, never a wrapper's 150 KB.
        sizes = [n.name for n in app.all("label") if n.name.startswith("App, ")]
        self.assertEqual(len(sizes), 5, sizes)
        for size in sizes:
            self.assertLess(size_in_bytes(size[len("App, "):]), 50_000, sizes)
        app.screenshot("apps-wrapped-apps-e2e")

        moved = []
        forms = (
            # The user's GPU wrapper hands on a link into ~/Apps/Foo.
            ("Foo", "Its folder ~/Apps/Foo stays where it is", ".config/foo", ("gpu-run", ".local/bin/foo")),
            # A step the shell runs before the program, with no exec.
            ("Bar", "Its folder ~/Apps/Bar stays where it is", ".config/bar", ("vpn-up",)),
            # A wrapper under ~/bin reached through env, given options.
            ("Baz", "Its folder ~/Apps/Baz stays where it is", ".config/baz", ("mywrap",)),
            # A script of the user's in a folder other programs share.
            ("Jot", "Its program ~/.local/bin/jot stays where it is: it is a script in a folder other programs "
                    "share, and may start one of them.", ".config/jot", ()),
            # A program the entry only hands to pkill: Syncthing's binary and
            # its settings are no data of the shortcut's.
            ("Sync", "Its program ~/bin/syncthing stays where it is: the entry only hands it to another program, "
                     "so it may not be this app's own.", ".config/sync", (".config/syncthing",)),
        )
        for name, stays, config, others in forms:
            entry = os.path.join(entries, name.lower() + ".desktop")
            message = self.uninstall(app, name, "apps-uninstall-%s-e2e" % name.lower())
            self.assertTrue(message.startswith("The app's menu entry and 1 support item in your home folder go to "
                                               "the Trash. "), message)
            self.assertIn(stays, message)
            self.assertIn("Going to the Trash:\n~/.local/share/applications/%s.desktop\n~/%s\n"
                          % (name.lower(), config), message)
            for other in others:
                self.assertNotIn(other, message)
            self.confirm_uninstall(app)
            app.wait_for(lambda: not os.path.exists(entry), timeout=20, what="%s's entry to move" % name)
            app.wait_for(lambda: not app.exists("label", name), timeout=10, what="%s's row to go" % name)
            receipt = stays.split(":")[0] + "." if name in ("Jot", "Sync") else stays
            app.wait_for(lambda: any(receipt in n.name for n in app.all("label")), timeout=10,
                         what="the receipt to say what stays")
            moved += [entry, os.path.join(home, config)]
            self.assertEqual(trash_list(home), sorted(moved))
            for path in kept:
                self.assertTrue(os.path.lexists(path), path)
            for part in ("Apps/Foo/foo", "Apps/Foo/foo.pak", "Apps/Bar/bar", "Apps/Baz/baz"):
                self.assertTrue(os.path.exists(os.path.join(home, part)), part)
        app.screenshot("apps-after-wrapped-uninstalls-e2e")

    def test_the_dialog_of_a_wrapped_app_in_the_dark(self):
        home, environment, system = wrapped_home()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, system, True)
        app = self.start(home=home, environment=environment, appearance="dark")
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Jot", timeout=60)
        app.screenshot("apps-wrapped-apps-dark-e2e")
        for name in ("Foo", "Jot", "Sync"):
            message = self.uninstall(app, name, "apps-uninstall-%s-dark-e2e" % name.lower())
            self.assertNotIn("gpu-run", message)
            self.assertNotIn(".config/syncthing", message)
            app.click(app.find("push button", "Cancel"))
            app.wait_for(lambda: not app.exists("heading", "Uninstall %s?" % name), what="the dialog to close")
        self.assertEqual(trash_list(home), [])

    SHORTCUTS = (
        # (name, entry, the dialog's sentence, the receipt, what stays)
        ("Todo", "todo",
         "It is a shortcut that opens ~/Documents/todo.md with ~/.local/bin/nvim: the program, its data and what "
         "it opens stay where they are.",
         "Only the shortcut went: its program ~/.local/bin/nvim stays where it is.",
         (".local/nvim-linux-x86_64/bin/nvim", ".local/bin/nvim", ".config/nvim/init.lua",
          ".local/share/nvim/lazy/plugin.lua", ".local/state/nvim/shada/main.shada", "Documents/todo.md")),
        ("Terraria", "Terraria",
         "It is a shortcut that opens heroic://launch/legendary/Terraria with %(system)s/xdg-open: the program, "
         "its data and what it opens stay where they are.",
         "Only the shortcut went: its program %(system)s/xdg-open stays where it is.",
         (".local/share/Terraria/Players/Me.plr", ".local/share/Terraria/Worlds/Home.wld")),
        # A form the issue does not name: an AppImage handed a document.
        ("Draft", "draft",
         "It is a shortcut that opens ~/Documents/draft.md with ~/Apps/Writer.AppImage: the program, its data and "
         "what it opens stay where they are.",
         "Only the shortcut went: its program ~/Apps/Writer.AppImage stays where it is.",
         ("Apps/Writer.AppImage", ".config/Writer/settings.json", "Documents/draft.md")),
    )

    def start_shortcuts(self, appearance=None):
        home, environment, system = shortcuts_home()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, system, True)
        app = self.start(home=home, environment=environment, appearance=appearance)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        for name in ("Todo", "Terraria", "Draft", "Tally"):
            app.find("label", name, timeout=60)
        return app, home, system

    def test_a_shortcut_takes_only_its_entry_and_a_plain_app_its_data(self):
        app, home, system = self.start_shortcuts()
        entries = os.path.join(home, ".local/share/applications")
        # Each shortcut's row counts its entry; the control counts its program.
        sizes = sorted(size_in_bytes(n.name[len("App, "):]) for n in app.all("label") if n.name.startswith("App, "))
        self.assertEqual(len(sizes), 4, sizes)
        self.assertLess(sizes[2], 50_000, sizes)
        self.assertGreater(sizes[3], 150_000, sizes)
        app.screenshot("apps-shortcuts-e2e")

        moved = []
        for name, entry, sentence, receipt, stays in self.SHORTCUTS:
            sentence, receipt = sentence % {"system": system}, receipt % {"system": system}
            entry = os.path.join(entries, entry + ".desktop")
            message = self.uninstall(app, name, "apps-uninstall-shortcut-%s-e2e" % name.lower())
            self.assertTrue(message.startswith("The app's menu entry goes to the Trash. " + sentence), message)
            self.assertIn("Going to the Trash:\n%s\n\n" % entry.replace(home, "~", 1), message)
            for data in (".config/nvim", ".local/share/nvim", ".local/state/nvim", "Terraria/", ".config/Writer"):
                self.assertNotIn(data, message.split("Going to the Trash:")[1])
            self.confirm_uninstall(app)
            app.wait_for(lambda: not os.path.exists(entry), timeout=20, what="%s's entry to move" % name)
            app.wait_for(lambda: not app.exists("label", name), timeout=10, what="%s's row to go" % name)
            app.wait_for(lambda: any(receipt in n.name for n in app.all("label")), timeout=10,
                         what="the receipt to say what stays")
            moved.append(entry)
            self.assertEqual(trash_list(home), sorted(moved))
            for path in stays:
                self.assertTrue(os.path.lexists(os.path.join(home, path)), path)
        app.screenshot("apps-after-shortcut-uninstalls-e2e")

        # The control: a program of its own goes with its settings.
        message = self.uninstall(app, "Tally", "apps-uninstall-tally-e2e")
        self.assertTrue(message.startswith("The app and 1 support item in your home folder go to the Trash. "), message)
        self.assertIn("Going to the Trash:\n~/bin/tally\n~/.local/share/applications/tally.desktop\n"
                      "~/.config/tally\n", message)
        self.confirm_uninstall(app)
        settings = os.path.join(home, ".config/tally")
        app.wait_for(lambda: not os.path.exists(settings), timeout=20, what="Tally's settings to move")
        moved += [os.path.join(home, "bin/tally"), os.path.join(entries, "tally.desktop"), settings]
        self.assertEqual(trash_list(home), sorted(moved))

    def test_the_dialog_of_a_shortcut_in_the_dark(self):
        app, home, system = self.start_shortcuts(appearance="dark")
        app.screenshot("apps-shortcuts-dark-e2e")
        for name, _, sentence, _, _ in self.SHORTCUTS:
            message = self.uninstall(app, name, "apps-uninstall-shortcut-%s-dark-e2e" % name.lower())
            self.assertIn(sentence % {"system": system}, message)
            app.click(app.find("push button", "Cancel"))
            app.wait_for(lambda: not app.exists("heading", "Uninstall %s?" % name), what="the dialog to close")
        self.assertEqual(trash_list(home), [])

    def test_package_managed_apps_offer_no_uninstall(self):
        for look in ("light", "dark"):
            app, home = self.open_pane(appearance=look)
            toggle = app.find("check box", "System apps")
            app.click(toggle)
            app.wait_for(lambda: app.is_checked(toggle), what="system apps to show")
            app.refresh()
            app.screenshot("apps-system-apps-%s-e2e" % look)
            # Only the app the user installed offers Uninstall; every app of the
            # system's software manager says why it stays instead.
            # (a row's Uninstall shows while the row is hovered or open)
            self.assertEqual(self.buttons_starting(app, "Uninstall ", showing=False), ["Uninstall Sketchpad"])
            managed = [n for n in app.all("label") if n.name.startswith("This app was installed by the system's")]
            packages = [n for n in app.all("label") if n.name in ("package", "Flatpak", "Snap")]
            self.assertEqual(len(managed), len(packages))
            if look == "light":
                app.click(app.find("page tab", "Leftovers"))
                app.screenshot("apps-leftovers-%s-e2e" % look)
            app.stop()

    def test_stores_are_not_offered_as_unclaimed(self):
        home = stores_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Sketchpad", timeout=60)
        app.click(app.find("page tab", "Unclaimed"))
        app.wait_for(lambda: app.is_selected(app.find("page tab", "Unclaimed")), what="the tab to read as current")
        def unclaimed_boxes():
            return [n.name for n in app.all("check box") if n.name.startswith("Select unclaimed folder ")]
        app.wait_for(lambda: unclaimed_boxes(), what="the unclaimed folders to show")
        boxes = unclaimed_boxes()
        self.assertEqual(len(boxes), 1, boxes)
        self.assertTrue(boxes[0].startswith("Select unclaimed folder Oldthing, "), boxes)
        app.screenshot("apps-unclaimed-without-stores-e2e")

    def test_programs_folders_are_not_offered_and_linked_data_frees_nothing(self):
        home = programs_folders_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Sketchpad", timeout=60)
        app.click(app.find("page tab", "Unclaimed"))
        app.wait_for(lambda: app.is_selected(app.find("page tab", "Unclaimed")), what="the tab to read as current")
        def unclaimed_boxes():
            return sorted(n.name for n in app.all("check box") if n.name.startswith("Select unclaimed folder "))
        app.wait_for(lambda: unclaimed_boxes(), what="the unclaimed folders to show")
        boxes = unclaimed_boxes()
        # The Wine prefixes, the Steam library and the game are programs'
        # own; the linked data is offered for what moving it frees.
        self.assertEqual([b.split(",")[0] for b in boxes],
                         ["Select unclaimed folder Linkedthing", "Select unclaimed folder Oldthing"], boxes)
        self.assertLess(size_in_bytes(boxes[0].split(", ")[1]), 1_000_000, boxes[0])
        self.assertTrue(boxes[0].endswith(", shares its files with another folder, so moving it frees nothing"),
                        boxes[0])
        self.assertGreater(size_in_bytes(boxes[1].split(", ")[1]), 59_000_000, boxes[1])
        app.screenshot("apps-unclaimed-without-programs-e2e")


if __name__ == "__main__":
    main()
