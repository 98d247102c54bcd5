"""The Developer Junk and Duplicates panes on a home that holds real caches,
an idle project's node_modules and copies of the same files: what the panes
list, and that what is ticked and confirmed is what lands in the Trash."""

import itertools
import os
import re
import shutil
import subprocess
import tempfile
import time

from corvalinth_e2e import WINDOW_SIZES, ProgramTest, main, make_home

DAY = 24 * 3600
SIZE = re.compile(r"^[\d.,]+ [KMGT]?B$")


def write_random(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(os.urandom(size))


def age_tree(root, days):
    """Sets every entry below root (and root itself) to `days` ago, deepest first."""
    stamp = time.time() - days * DAY
    for folder, dirs, files in os.walk(root, topdown=False):
        for name in files + dirs:
            os.utime(os.path.join(folder, name), (stamp, stamp), follow_symlinks=False)
    os.utime(root, (stamp, stamp))


def junk_home():
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-junk-")
    make_home(home)
    for i in range(6):
        write_random(os.path.join(home, ".npm/_cacache/content-v2", f"blob{i}"), 500_000)
    for i in range(4):
        write_random(os.path.join(home, ".cache/pip/wheels", f"wheel{i}.whl"), 400_000)
    project = os.path.join(home, "code/oldapp")
    write_random(os.path.join(project, "package.json"), 200)
    for i in range(12):
        write_random(os.path.join(project, "node_modules", f"pkg{i}", "index.js"), 1_000_000)
    age_tree(project, 200)
    return home


def shared_store_home():
    """A pnpm-style store whose files an idle project's node_modules links to,
    an editor unpacked into ~/Apps with a desktop entry running it (its own
    node_modules as old as the project's), and a Go build cache."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-shared-")
    make_home(home)
    store = os.path.join(home, ".local/share/pnpm/store/v3/files")
    project = os.path.join(home, "code/idle")
    write_random(os.path.join(project, "package.json"), 100)
    os.makedirs(os.path.join(project, "node_modules/pkg"))
    for i in range(4):
        blob = os.path.join(store, f"blob{i}")
        write_random(blob, 3_000_000)
        os.link(blob, os.path.join(project, "node_modules/pkg", f"f{i}.js"))
    age_tree(project, 200)
    editor = os.path.join(home, "Apps/editor")
    program = os.path.join(editor, "editor")
    os.makedirs(editor)
    with open(program, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(program, 0o755)
    write_random(os.path.join(editor, "resources/app/package.json"), 100)
    write_random(os.path.join(editor, "resources/app/node_modules/lib/index.js"), 11_000_000)
    age_tree(editor, 180)
    entries = os.path.join(home, ".local/share/applications")
    os.makedirs(entries, exist_ok=True)
    with open(os.path.join(entries, "editor.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=Editor\nExec={program} %F\n")
    for i in range(4):
        write_random(os.path.join(home, ".cache/go-build", f"0{i}", f"h{i}-d"), 1_000_000)
    return home


COPIES = {
    "report": ["Documents/report.pdf", "Desktop/report.pdf"],
    "trip": ["Documents/Photos/trip.jpg", "Desktop/trip.jpg", "Projects/trip-copy.jpg"],
}


def duplicates_home():
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-dups-")
    make_home(home)
    for name, places in COPIES.items():
        content = os.urandom(1_500_000)
        for place in places:
            path = os.path.join(home, place)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
    return home


def no_file_manager(test):
    """PATH for a program that finds no file manager: nothing answers on the
    bus here, and this opener fails as xdg-open does on a desktop without one."""
    stubs = tempfile.mkdtemp(prefix="corvalinth-no-file-manager-")
    test.addCleanup(shutil.rmtree, stubs, True)
    opener = os.path.join(stubs, "xdg-open")
    with open(opener, "w") as script:
        script.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
    os.chmod(opener, 0o755)
    return {"PATH": stubs + os.pathsep + os.environ.get("PATH", "")}


def right(box):
    return box[0] + box[2]


def bottom(box):
    return box[1] + box[3]


def overlaps(a, b):
    return a[0] < right(b) and b[0] < right(a) and a[1] < bottom(b) and b[1] < bottom(a)


def trash_list(home):
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"))
    return subprocess.run(["trash-list"], capture_output=True, text=True, env=env).stdout


class CleanupScreensTest(ProgramTest):
    def check_boxes(self, app, prefix):
        return [n for n in app.all("check box") if n.name.startswith(prefix)]

    def moved_lines(self, app):
        return [n.name for n in app.all("label") if n.description == "Moved to the Trash"]

    def confirm_move(self, app):
        app.click(app.find("push button", "Move to Trash"))
        app.wait_for(lambda: len(app.all("push button", "Move to Trash")) >= 2, what="the confirmation")
        app.screenshot_screen("cleanup-confirmation")
        app.click(app.all("push button", "Move to Trash")[-1])

    def test_developer_junk_lists_caches_and_moves_the_ticked_one(self):
        home = self.own_home(junk_home())
        app = self.start(home=home)
        app.key("ctrl+6")
        app.wait_for(lambda: app.title() == "Developer Junk")
        app.wait_for(lambda: self.check_boxes(app, "Select npm cache, Rebuilds, "), timeout=30, what="the npm cache")
        npm = self.check_boxes(app, "Select npm cache, Rebuilds, ")[0]
        self.assertEqual(npm.name, "Select npm cache, Rebuilds, 3.0 MB")
        self.assertTrue(self.check_boxes(app, "Select pip cache, "))
        folder = self.check_boxes(app, "Select node_modules in oldapp, ")
        self.assertEqual(len(folder), 1)
        self.assertTrue(app.is_checked(folder[0]), "an idle project's node_modules is ticked in advance")
        app.find("label", "3.0 MB")
        app.screenshot("dev-junk-results")

        app.click(app.find("push button", "Deselect"))
        app.wait_for(lambda: not app.is_checked(self.check_boxes(app, "Select node_modules in oldapp, ")[0]))
        app.click(self.check_boxes(app, "Select npm cache, Rebuilds, ")[0])
        app.wait_for(lambda: app.is_checked(self.check_boxes(app, "Select npm cache, Rebuilds, ")[0]))
        app.find("label", "3.0 MB selected")
        self.confirm_move(app)

        app.wait_for(lambda: self.moved_lines(app) == ["npm cache \u00b7 ~/.npm/_cacache"], timeout=20,
                     what="the receipt naming the npm cache")
        app.screenshot("dev-junk-receipt")
        # The receipt's title and the heading over the names say what moved.
        app.find("label", "Moved to Trash: 1 item \u00b7 3.0 MB")
        app.find("heading", "Moved to the Trash:")
        self.assertFalse(app.all("heading", "1 item could not be moved:"))
        cacache = os.path.join(home, ".npm/_cacache")
        self.assertFalse(os.path.exists(cacache))
        self.assertIn(cacache, trash_list(home))
        # Only what was ticked moved.
        self.assertTrue(os.path.isdir(os.path.join(home, ".cache/pip")))
        self.assertTrue(os.path.isdir(os.path.join(home, "code/oldapp/node_modules")))
        self.assertFalse(self.check_boxes(app, "Select npm cache, "))

    def notice_stays_above_the_bar(self, app, shot):
        """Asks the file manager to show a row's item while the selection bar
        shows; with none to answer, the notice that says so sits above the bar
        and leaves its buttons free, then drops back once the bar goes."""
        buttons = [app.find("push button", "Deselect"), app.find("push button", "Move to Trash")]
        bar_top = min(app.box(b)[1] for b in buttons) - 6  # the capsule's padding above its buttons
        app.click(app.all("push button", "Show in Folder")[0])
        app.wait_for(lambda: any((n.name or "").startswith("No file manager opened ") for n in app.all("label")),
                     timeout=20, what="the notice")
        line = next(n for n in app.all("label") if (n.name or "").startswith("No file manager opened "))
        app.park_pointer()

        def notice_box():
            # The panel: its text and its Dismiss button, padded 14 and 10.
            parts = [app.box(line), app.box(app.find("push button", "Dismiss"))]
            x = min(p[0] for p in parts) - 14
            y = min(p[1] for p in parts) - 10
            return x, y, max(right(p) for p in parts) + 14 - x, max(bottom(p) for p in parts) + 10 - y

        app.wait_for(lambda: bottom(notice_box()) <= bar_top, what="the notice above the bar")
        for button in buttons:
            self.assertFalse(overlaps(notice_box(), app.box(button)), button.name)
        app.screenshot(shot)
        # With the bar gone, the notice takes its own place at the bottom again.
        above = bottom(notice_box())
        app.click(app.find("push button", "Deselect"))
        app.wait_for(lambda: not app.exists("push button", "Move to Trash"), what="the bar gone")
        app.wait_for(lambda: bottom(notice_box()) > above, what="the notice back at the bottom")
        app.click(app.find("push button", "Dismiss"))
        app.wait_for(lambda: not app.exists("label", line.name), what="the notice dismissed")

    def test_a_notice_never_covers_the_developer_junk_selection_bar(self):
        for look, (width, height) in zip(("light", "dark"), WINDOW_SIZES):
            home = self.own_home(junk_home())
            app = self.start(home=home, appearance=look, width=width, height=height,
                             environment=no_file_manager(self))
            app.key("ctrl+6")
            app.wait_for(lambda: app.title() == "Developer Junk")
            app.wait_for(lambda: self.check_boxes(app, "Select node_modules in oldapp, "), timeout=30,
                         what="the results")
            app.find("push button", "Move to Trash")  # the idle project's node_modules is ticked in advance
            self.notice_stays_above_the_bar(app, f"dev-junk-notice-above-bar-{look}-{width}")
            app.key("ctrl+q")
            self.assertEqual(app.wait_exit(10), 0)
            app.stop()

    def test_developer_junk_keeps_each_card_header_inside_its_card_down_to_the_smallest_window(self):
        for look, (width, height) in itertools.product(("light", "dark"), WINDOW_SIZES):
            home = self.own_home(junk_home())
            app = self.start(home=home, appearance=look, width=width, height=height)
            app.key("ctrl+6")
            app.wait_for(lambda: app.title() == "Developer Junk")
            app.wait_for(lambda: self.check_boxes(app, "Select node_modules in oldapp, "), timeout=30,
                         what="the node_modules card")
            app.park_pointer()
            when = f"{look}, {width}\u00d7{height}"
            window = app.box(app.all("frame")[0])
            title = app.box(app.find("heading", "node_modules"))
            detail = next(n for n in app.all("label") if (n.name or "").startswith("1 folder \u00b7 "))
            total = [n for n in app.all("label") if SIZE.match(n.name or "")
                     and abs(app.box(n)[1] + app.box(n)[3] / 2 - (title[1] + title[3] / 2)) < title[3] / 2
                     and app.box(n)[0] > right(title)]
            self.assertEqual(len(total), 1, [n.name for n in total])
            total = app.box(total[0])
            # The card's content ends where its rows' last button ends.
            folder_row = app.box(self.check_boxes(app, "Select node_modules in oldapp, ")[0])
            reveal = [app.box(n) for n in app.all("push button", "Show in Folder")
                      if abs(app.box(n)[1] + app.box(n)[3] / 2 - (folder_row[1] + folder_row[3] / 2)) < 8]
            self.assertEqual(len(reveal), 1)
            card_end = right(reveal[0])
            self.assertLessEqual(right(total), card_end + 1, f"{when}: the total stays in its card")
            self.assertLessEqual(right(total), right(window), f"{when}: and in the window")
            self.assertLessEqual(right(title), app.box(detail)[0], f"{when}: the title before the detail")
            self.assertLessEqual(right(app.box(detail)), total[0], f"{when}: the detail stops before the total")
            app.screenshot(f"dev-junk-card-headers-{look}-{width}")
            app.key("ctrl+q")
            self.assertEqual(app.wait_exit(10), 0)
            app.stop()

    def test_developer_junk_counts_only_what_a_move_frees(self):
        home = self.own_home(shared_store_home())
        app = self.start(home=home)
        app.key("ctrl+6")
        app.wait_for(lambda: app.title() == "Developer Junk")
        app.wait_for(lambda: self.check_boxes(app, "Select node_modules in idle, "), timeout=30,
                     what="the idle project's node_modules")
        shared = "shares its files with another folder, so moving it frees nothing"
        app.wait_for(lambda: len(app.all("label", shared)) == 2, what="the store and the folder saying why")
        self.assertTrue(self.check_boxes(app, "Select pnpm store, Rebuilds, "))
        # The editor's own node_modules is part of the editor, not junk.
        self.assertFalse(self.check_boxes(app, "Select node_modules in app, "))
        # The Go build cache can be ticked.
        go = self.check_boxes(app, "Select Go build cache, Rebuilds, ")
        self.assertEqual(len(go), 1)
        go_size = go[0].name.rsplit(", ", 1)[1]
        # The idle folder frees nothing, so it is not ticked in advance; only
        # the Go cache adds to what can be freed.
        idle = self.check_boxes(app, "Select node_modules in idle, ")[0]
        self.assertFalse(app.is_checked(idle))
        app.find("label", f"of {go_size} you can tick")
        app.screenshot("dev-junk-shared-store")
        # Ticked by hand it still adds nothing.
        app.click(idle)
        app.wait_for(lambda: app.is_checked(self.check_boxes(app, "Select node_modules in idle, ")[0]),
                     what="the idle folder ticked")
        app.find("label", "0 B selected")

        self.confirm_move(app)
        app.wait_for(lambda: self.moved_lines(app) == ["node_modules in idle \u00b7 ~/code/idle/node_modules"],
                     timeout=20, what="the receipt naming the folder")
        # The receipt claims no bytes: the store still holds every file.
        app.find("label", "Moved to Trash: 1 item")
        self.assertFalse([n for n in app.all("label") if n.name.startswith("Moved to Trash: 1 item \u00b7")])
        self.assertTrue(os.path.exists(os.path.join(home, ".local/share/pnpm/store/v3/files/blob0")))
        self.assertTrue(os.path.isdir(os.path.join(home, "Apps/editor/resources/app/node_modules")))

    def test_duplicates_select_all_but_keepers_leaves_one_copy_of_each(self):
        home = self.own_home(duplicates_home())
        app = self.start(home=home)
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the scanned home")
        app.key("ctrl+5")
        app.wait_for(lambda: app.title() == "Duplicates")
        app.click(app.find("check box", "1.0 MB"))
        app.wait_for(lambda: "duplicateMinimumSize=1000000" in app.settings_text(), what="the stored size floor")
        app.wait_for(lambda: app.is_checked(app.find("check box", "1.0 MB")), what="the chip to read as on")
        self.assertFalse(app.is_checked(app.find("check box", "10 MB")))
        app.click(app.find("push button", "Find Duplicates"))
        app.wait_for(lambda: len(self.check_boxes(app, "Select ")) == 5, timeout=30, what="both groups")
        keepers = [n.name for n in self.check_boxes(app, "Select ") if n.name.endswith(", suggested keeper")]
        self.assertEqual(len(keepers), 2)
        app.find("heading", "3 identical copies, 1.5 MB each")
        app.find("heading", "2 identical copies, 1.5 MB each")
        app.screenshot("duplicates-results")

        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: sum(app.is_checked(n) for n in self.check_boxes(app, "Select ")) == 3,
                     what="every copy but the keepers ticked")
        for name in keepers:
            self.assertFalse(app.is_checked(app.find("check box", name)))
        app.find("label", "4.5 MB selected")
        self.confirm_move(app)

        app.wait_for(lambda: len(self.moved_lines(app)) == 3, timeout=20, what="the receipt naming three copies")
        app.screenshot("duplicates-receipt")
        for name, places in COPIES.items():
            left = [p for p in places if os.path.exists(os.path.join(home, p))]
            self.assertEqual(len(left), 1, f"{name}: {left}")
        listed = trash_list(home)
        self.assertEqual(sum(os.path.join(home, p) in listed for places in COPIES.values() for p in places), 3)

    def test_a_result_names_the_floor_it_was_compared_with(self):
        home = self.own_home(duplicates_home())
        app = self.start(home=home)
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the scanned home")
        app.key("ctrl+5")
        app.wait_for(lambda: app.title() == "Duplicates")
        self.assertTrue(app.is_checked(app.find("check box", "10 MB")))
        app.click(app.find("push button", "Find Duplicates"))
        none_above_10 = "Nothing above 10 MB is byte-for-byte identical to anything else."
        app.wait_for_text(none_above_10, timeout=30)
        app.wait_for_subtitle(lambda text: text == "No two files over 10 MB share a size")

        # The floor lowered in the settings counts from the next comparison:
        # the result on screen still names the floor it was compared with.
        app.key("ctrl+comma")
        settings = app.window_named("Corvalinth Settings")
        app.click(app.find("combo box", "Compare files of at least: 10 MB"))
        choices = lambda: [n for n in app.all(name="1 MB") if n.getRoleName() != "combo box"]
        app.wait_for(choices, what="the floor's choices")
        app.click(choices()[0])
        app.wait_for(lambda: "duplicateMinimumSize=1000000" in app.settings_text(), what="the stored size floor")
        app.find("combo box", "Compare files of at least: 1 MB")
        app.key("Escape", window=settings)
        app.wait_for(lambda: not app.exists("combo box", "Compare files of at least: 1 MB"), what="the settings closed")
        app.refresh()
        app.find("label", none_above_10)
        self.assertFalse(app.exists("label", "Nothing above 1.0 MB is byte-for-byte identical to anything else."))
        self.assertEqual(app.subtitle(), "No two files over 10 MB share a size")
        app.screenshot("duplicates-result-after-the-floor-changed")

        app.click(app.find("push button", "Compare Again"))
        app.wait_for(lambda: len(self.check_boxes(app, "Select ")) == 5, timeout=30, what="both groups at 1.0 MB")
        app.wait_for_subtitle(lambda text: text.endswith(" same-size files compared, nothing under 1.0 MB"))

    def test_a_notice_never_covers_the_duplicates_selection_bar(self):
        home = self.own_home(duplicates_home())
        app = self.start(home=home, environment=no_file_manager(self))
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app, "Select ")) == 5, timeout=30, what="both groups")
        app.click(app.find("push button", "Select All but Keepers"))
        app.find("push button", "Move to Trash")
        self.notice_stays_above_the_bar(app, "duplicates-notice-above-bar")

    def test_ticking_both_copies_of_a_pair_keeps_one(self):
        home = self.own_home(tempfile.mkdtemp(prefix="corvalinth-e2e-pair-"))
        make_home(home)
        content = os.urandom(1_500_000)
        pair = ["Documents/notes.pdf", "Desktop/notes.pdf"]
        for place in pair:
            os.makedirs(os.path.dirname(os.path.join(home, place)), exist_ok=True)
            with open(os.path.join(home, place), "wb") as f:
                f.write(content)
        app = self.start(home=home)
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app, "Select ")) == 2, timeout=30, what="the pair")
        for name in [n.name for n in self.check_boxes(app, "Select ")]:
            box = app.find("check box", name)
            if not app.is_checked(box):
                app.click(box)
            app.wait_for(lambda: app.is_checked(app.find("check box", name)), what=f"{name} ticked")
        self.confirm_move(app)

        app.wait_for(lambda: len(self.moved_lines(app)) == 1, timeout=20, what="the receipt naming one copy")
        app.find("heading", "1 item could not be moved:")
        stayed = [n.name for n in app.all("label") if n.description == "Stayed where it was"]
        self.assertEqual(len(stayed), 1, stayed)
        app.screenshot("duplicates-pair-receipt")
        left = [p for p in pair if os.path.exists(os.path.join(home, p))]
        self.assertEqual(len(left), 1, left)
        gone = [p for p in pair if p not in left][0]
        listed = trash_list(home)
        self.assertIn(os.path.join(home, gone), listed)
        self.assertNotIn(os.path.join(home, left[0]), listed)
        # The group left with its last copy, and no tick stays behind it.
        self.assertFalse(self.check_boxes(app, "Select "))
        self.assertFalse(app.all("label", "1 copy"))
        self.assertFalse(app.exists("push button", "Deselect"))


if __name__ == "__main__":
    main()
