"""Installed programs' own folders, through the window: an Electron-like app
unpacked into ~/Apps is its own however its desktop entry starts it (env
with an option that takes a value, a shell that changes folder and execs
it, a link in ~/.local/bin by name or by path, the entry's working folder,
env -S, wrappers such as prime-run, systemd-run or one not known by name),
and by what it holds when no entry starts it (in ~/Apps or ~/Downloads,
its app as a folder or an archive), and a tool a script in ~/.local/bin
execs is its own too, so Developer Junk never lists their node_modules;
and games a Steam library,
Heroic, the itch app or a GOG installer installed are held back in
Duplicates, so "Select All but Keepers" never ticks their shared files."""

import os
import sqlite3
import tempfile
import time

from corvalinth_e2e import ProgramTest, main, make_home

DAY = 24 * 3600


def write_random(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(os.urandom(size))


def write_text(path, text, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    if mode is not None:
        os.chmod(path, mode)


def age_tree(root, days):
    stamp = time.time() - days * DAY
    for folder, dirs, files in os.walk(root, topdown=False):
        for name in files + dirs:
            os.utime(os.path.join(folder, name), (stamp, stamp), follow_symlinks=False)
    os.utime(root, (stamp, stamp))


# How each app's entry starts it: (name, Exec, extra lines). "{app}" is the
# app's folder, "{home}" the home.
FORMS = [
    ("envapp", "env -u ELECTRON_RUN_AS_NODE {app}/envapp %U", ""),
    ("shellapp", 'sh -c "cd {app} && exec ./shellapp"', ""),
    ("linkapp", "linkapp %U", ""),
    ("abslinkapp", "{home}/.local/bin/abslinkapp --no-sandbox", ""),
    # Not in the report that started this: the entry's working folder, and
    # env -S with the program inside its string.
    ("pathapp", "./pathapp %U", "Path={app}\n"),
    ("splitapp", "env -S 'ELECTRON_OZONE=1 {app}/splitapp --enable-features=x' %U", ""),
    # Wrappers that pick a GPU or a unit of the service manager, then run it.
    ("gpuapp", "prime-run gamemoderun {app}/gpuapp %U", ""),
    ("unitapp", "systemd-run --user --scope -p CPUWeight=20 {app}/unitapp", ""),
    # A wrapper not known by name, which hands the program on.
    ("wrappedapp", "vglrun -d :0 {app}/wrappedapp %U", ""),
]

# Stand-ins for the wrappers above, which a machine may not have.
WRAPPERS = ["prime-run", "gamemoderun", "systemd-run", "vglrun"]


def unpacked_apps_home():
    """Nine unpacked apps with 16 MB of node_modules each, idle for half a
    year, and an idle project whose 12 MB node_modules is real junk."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-appfolders-")
    make_home(home)
    entries = os.path.join(home, ".local/share/applications")
    local_bin = os.path.join(home, ".local/bin")
    os.makedirs(local_bin, exist_ok=True)
    for wrapper in WRAPPERS:
        write_text(os.path.join(local_bin, wrapper), '#!/bin/sh\nexec "$@"\n', 0o755)
    for name, exec_line, extra in FORMS:
        folder = os.path.join(home, "Apps", name)
        write_text(os.path.join(folder, name), "#!/bin/sh\nexit 0\n", 0o755)
        write_random(os.path.join(folder, "resources/app/package.json"), 100)
        for i in range(4):
            write_random(os.path.join(folder, f"resources/app/node_modules/lib{i}/index.js"), 4_000_000)
        age_tree(folder, 180)
        if "link" in name:
            os.symlink(os.path.join(folder, name), os.path.join(local_bin, name))
        fields = {"app": folder, "home": home}
        write_text(os.path.join(entries, f"{name}.desktop"),
                   "[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n%s"
                   % (name, exec_line.format(**fields), extra.format(**fields)))
    project = os.path.join(home, "code/idle")
    write_random(os.path.join(project, "package.json"), 100)
    for i in range(3):
        write_random(os.path.join(project, f"node_modules/pkg{i}/index.js"), 4_000_000)
    age_tree(project, 200)
    return home


def unpacked_without_entries_home():
    """Two unpacked Electron-style apps no entry starts, with 16 MB of
    node_modules each, idle for half a year: an editor in ~/Apps with its app
    as a folder, and an app in ~/Downloads with its app as an archive and
    the modules it unpacks beside it. And two idle projects of the user's,
    one of them with a resources folder of its own but no resource packs or
    program."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-unpacked-")
    make_home(home)
    for folder, program, app in (("Apps/VSCode-linux-x64", "code", "resources/app"),
                                 ("Downloads/Foo-linux-x64", "foo", "resources/app.asar.unpacked")):
        folder = os.path.join(home, folder)
        write_text(os.path.join(folder, program), "#!/bin/sh\nexit 0\n", 0o755)
        for pak in ("chrome_100_percent.pak", "resources.pak", "locales/en-US.pak"):
            write_random(os.path.join(folder, pak), 50_000)
        if app.endswith(".unpacked"):
            write_random(os.path.join(folder, "resources/app.asar"), 200_000)
        write_random(os.path.join(folder, app, "package.json"), 100)
        for i in range(4):
            write_random(os.path.join(folder, app, f"node_modules/lib{i}/index.js"), 4_000_000)
        age_tree(folder, 180)
    for name, size in (("idle", 3), ("game-ui", 4)):
        project = os.path.join(home, "code", name)
        write_random(os.path.join(project, "package.json"), 100)
        for i in range(size):
            write_random(os.path.join(project, f"node_modules/pkg{i}/index.js"), 4_000_000)
        age_tree(project, 200)
    write_random(os.path.join(home, "code/game-ui/resources/icons/app.png"), 20_000)
    age_tree(os.path.join(home, "code/game-ui"), 200)
    return home


# Scripts in ~/.local/bin that start an unpacked tool, and the entries that
# name them: (script, text, Exec, the tool's folder). Neither tool's folder
# looks like an Electron app; only the script leads to it.
SCRIPTED = [
    ("code", '#!/bin/sh\nexec ~/Apps/Code/code --ozone-platform=wayland "$@"\n', "code %F", "Code"),
    # Not in the report that started this: a script that changes into the
    # tool's folder by $HOME and runs it from there.
    ("start-sketch", '#!/bin/bash\nset -e\ncd "$HOME/Apps/Sketch" && exec ./sketch "$@"\n', "start-sketch %U",
     "Sketch"),
]


def scripted_apps_home():
    """Two tools unpacked into ~/Apps, each with 16 MB of node_modules in a
    project of its own (lib/), idle for half a year and started by a script
    in ~/.local/bin; and an idle project whose 12 MB node_modules is real
    junk."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-scripted-")
    make_home(home)
    entries = os.path.join(home, ".local/share/applications")
    local_bin = os.path.join(home, ".local/bin")
    for script, text, exec_line, tool in SCRIPTED:
        folder = os.path.join(home, "Apps", tool)
        write_text(os.path.join(folder, tool.lower()), "#!/bin/sh\nexit 0\n", 0o755)
        write_random(os.path.join(folder, "lib/package.json"), 100)
        for i in range(4):
            write_random(os.path.join(folder, f"lib/node_modules/lib{i}/index.js"), 4_000_000)
        age_tree(folder, 180)
        write_text(os.path.join(local_bin, script), text, 0o755)
        write_text(os.path.join(entries, f"{tool.lower()}.desktop"),
                   "[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n" % (tool, exec_line))
    project = os.path.join(home, "code/idle")
    write_random(os.path.join(project, "package.json"), 100)
    for i in range(3):
        write_random(os.path.join(project, f"node_modules/pkg{i}/index.js"), 4_000_000)
    age_tree(project, 200)
    return home


def games_home():
    """A Steam library in ~/Games (Steam lists it, and it holds its app
    manifests) whose two games share a DLL and a data file, two Heroic games
    sharing a .pak, and one plain pair of copies in the user's folders."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-games-")
    make_home(home)
    library = os.path.join(home, "Games/SteamLibrary")
    steam = os.path.join(home, ".local/share/Steam")
    write_text(os.path.join(steam, "steamapps/libraryfolders.vdf"),
               '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n'
               % (steam, library))
    dll = os.urandom(1_200_000)
    vpk = os.urandom(1_300_000)
    for appid, game in ((1010, "Skyforge"), (2020, "Riverrun")):
        write_text(os.path.join(library, f"steamapps/appmanifest_{appid}.acf"),
                   '"AppState"\n{\n\t"appid"\t\t"%d"\n\t"installdir"\t\t"%s"\n}\n' % (appid, game))
        for path, content in (("bin/d3dcompiler_47.dll", dll), ("data/shaders.vpk", vpk)):
            full = os.path.join(library, "steamapps/common", game, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(content)
    heroic = os.path.join(home, "Games/Heroic")
    pak = os.urandom(1_400_000)
    for game in ("Alpha", "Beta"):
        full = os.path.join(heroic, game, "Content/Paks/common.pak")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(pak)
    config = os.path.join(home, ".config/heroic")
    write_text(os.path.join(config, "legendaryConfig/legendary/installed.json"),
               '{"Alpha": {"app_name": "Alpha", "install_path": "%s/Alpha", "executable": "Alpha.exe"}}' % heroic)
    write_text(os.path.join(config, "gog_store/installed.json"),
               '{"installed": [{"platform": "windows", "install_path": "%s/Beta", "appName": "1"}]}' % heroic)
    report = os.urandom(1_500_000)
    for place in ("Documents/report.pdf", "Desktop/report.pdf"):
        with open(os.path.join(home, place), "wb") as f:
            f.write(report)
    return home


def itch_and_gog_home():
    """A game the itch app installed in a location of the user's
    (~/Stuff/itch-games, recorded in its database) and one a GOG installer
    put in ~/GOG Games share a .pak; each also has a data file with a plain
    copy in ~/Documents; and one plain pair of copies in the user's folders."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-itchgog-")
    make_home(home)
    location = os.path.join(home, "Stuff/itch-games")
    itch_game = os.path.join(location, "lantern-hollow")
    gog_game = os.path.join(home, "GOG Games/Mire Keep")
    database = os.path.join(home, ".config/itch/db/butler.db")
    os.makedirs(os.path.dirname(database))
    db = sqlite3.connect(database)
    db.executescript(
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE install_locations (id TEXT PRIMARY KEY, path TEXT);"
        "CREATE TABLE caves (id TEXT PRIMARY KEY, game_id INTEGER, install_location_id TEXT, "
        "install_folder_name TEXT, custom_install_folder TEXT, installed_size INTEGER);")
    db.execute("INSERT INTO install_locations VALUES ('stuff', ?)", (location,))
    db.execute("INSERT INTO caves VALUES ('c1', 7, 'stuff', 'lantern-hollow', NULL, 0)")
    db.commit()
    db.close()
    write_text(os.path.join(gog_game, "gameinfo"), "Mire Keep\n1.0.2\n")
    write_text(os.path.join(gog_game, "start.sh"), "#!/bin/bash\nexit 0\n", 0o755)
    pak = os.urandom(1_400_000)
    for game in (itch_game, gog_game):
        full = os.path.join(game, "data/world.pak")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(pak)
    for game, name, size in ((itch_game, "music.ogg", 1_200_000), (gog_game, "manual.pdf", 1_300_000)):
        content = os.urandom(size)
        for place in (os.path.join(game, "data", name), os.path.join(home, "Documents", name)):
            with open(place, "wb") as f:
                f.write(content)
    report = os.urandom(1_500_000)
    for place in ("Documents/report.pdf", "Desktop/report.pdf"):
        with open(os.path.join(home, place), "wb") as f:
            f.write(report)
    return home


class ProgramFoldersTest(ProgramTest):
    def check_boxes(self, app, prefix):
        return [n for n in app.all("check box") if n.name.startswith(prefix)]

    def expect_only_the_idle_project_in_developer_junk(self, home, shot):
        """Starts the program on `home`, with its ~/.local/bin on the PATH:
        Developer Junk lists, ticks and counts the idle project's
        node_modules alone."""
        path = os.path.join(home, ".local/bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        app = self.start(home=home, environment={"PATH": path})
        app.key("ctrl+6")
        app.wait_for(lambda: app.title() == "Developer Junk")
        app.wait_for(lambda: self.check_boxes(app, "Select node_modules in idle, "), timeout=30,
                     what="the idle project's node_modules")
        idle = self.check_boxes(app, "Select node_modules in idle, ")
        self.assertEqual(len(idle), 1)
        self.assertTrue(app.is_checked(idle[0]), "the idle project's node_modules is ticked in advance")
        idle_size = idle[0].name.rsplit(", ", 1)[1]
        listed = [n.name for n in app.all("check box") if n.name.startswith("Select node_modules in ")]
        self.assertEqual(listed, [idle[0].name])
        app.find("label", f"of {idle_size} you can tick")
        app.screenshot(shot)

    def test_developer_junk_leaves_unpacked_apps_alone_however_they_start(self):
        home = self.own_home(unpacked_apps_home())
        # No app's own node_modules is listed, so none is ticked or counted.
        self.expect_only_the_idle_project_in_developer_junk(home, "dev-junk-unpacked-apps")
        for name, _, _ in FORMS:
            self.assertTrue(os.path.isdir(os.path.join(home, "Apps", name, "resources/app/node_modules")))

    def test_developer_junk_leaves_unpacked_apps_alone_by_what_they_hold(self):
        home = self.own_home(unpacked_without_entries_home())
        app = self.start(home=home)
        app.key("ctrl+6")
        app.wait_for(lambda: app.title() == "Developer Junk")
        app.wait_for(lambda: len(self.check_boxes(app, "Select node_modules in ")) == 2, timeout=30,
                     what="the two projects' node_modules")
        listed = sorted(n.name.split(", ")[0] for n in self.check_boxes(app, "Select node_modules in "))
        self.assertEqual(listed, ["Select node_modules in game-ui", "Select node_modules in idle"])
        # The user's projects are ticked in advance, the one with a
        # resources folder too; the apps' node_modules are not listed at all.
        for node in self.check_boxes(app, "Select node_modules in "):
            self.assertTrue(app.is_checked(node), node.name)
        app.screenshot("dev-junk-unpacked-apps-by-content")
        for folder in ("Apps/VSCode-linux-x64/resources/app", "Downloads/Foo-linux-x64/resources/app.asar.unpacked"):
            self.assertTrue(os.path.isdir(os.path.join(home, folder, "node_modules")))

    def test_developer_junk_leaves_a_tool_a_script_starts_alone(self):
        home = self.own_home(scripted_apps_home())
        # Nor is a tool's that only a script in ~/.local/bin leads to (its
        # node_modules is in a project named lib).
        self.expect_only_the_idle_project_in_developer_junk(home, "dev-junk-scripted-tools")
        for _, _, _, tool in SCRIPTED:
            self.assertTrue(os.path.isdir(os.path.join(home, "Apps", tool, "lib/node_modules")))

    def test_duplicates_hold_back_the_files_of_installed_games(self):
        home = self.own_home(games_home())
        app = self.start(home=home)
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app, "Select ")) == 8, timeout=30, what="four groups of two")
        # The list opens at its top, though it holds just more than the view:
        # the held-back notice above the groups shows whole.
        notice = app.find("label", "3 groups left out of Select All but Keepers")
        _, bar_y, _, bar_height = app.box(app.find("push button", "Select All but Keepers"))
        self.assertGreater(app.box(notice)[1], bar_y + bar_height + 20, "the notice starts below the pane header")
        app.screenshot("duplicates-games-found")
        games = [n.name for n in self.check_boxes(app, "Select ") if "report.pdf" not in n.name]
        self.assertEqual(len(games), 6, games)
        for name in games:
            self.assertIn("not selected automatically", name)

        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: sum(app.is_checked(n) for n in self.check_boxes(app, "Select ")) == 1,
                     what="only the plain copy ticked")
        ticked = [n.name for n in self.check_boxes(app, "Select ") if app.is_checked(n)]
        self.assertTrue(ticked[0].startswith("Select report.pdf in "), ticked)
        app.find("label", "1.5 MB selected")
        app.screenshot("duplicates-games-held-back")

    def test_duplicates_hold_back_games_the_itch_app_and_gog_installed(self):
        home = self.own_home(itch_and_gog_home())
        app = self.start(home=home)
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app, "Select ")) == 8, timeout=30, what="four groups of two")
        # Each game's copies, and the plain copies beside them in ~/Documents,
        # are held back: the games' files are theirs.
        games = [n.name for n in self.check_boxes(app, "Select ") if "report.pdf" not in n.name]
        self.assertEqual(len(games), 6, games)
        for name in games:
            self.assertIn("not selected automatically", name)
        app.find("label", "~/Stuff/itch-games/lantern-hollow/data/world.pak")
        app.find("label", "~/GOG Games/Mire Keep/data/world.pak")

        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: sum(app.is_checked(n) for n in self.check_boxes(app, "Select ")) == 1,
                     what="only the plain copy ticked")
        ticked = [n.name for n in self.check_boxes(app, "Select ") if app.is_checked(n)]
        self.assertTrue(ticked[0].startswith("Select report.pdf in "), ticked)
        app.find("label", "1.5 MB selected")
        app.screenshot("duplicates-itch-gog-held-back")
        self.assertTrue(os.path.isfile(os.path.join(home, "Stuff/itch-games/lantern-hollow/data/world.pak")))

if __name__ == "__main__":
    main()
