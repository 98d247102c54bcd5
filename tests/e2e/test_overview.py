"""The overview end to end: after a scan it shows the disk, the biggest items
of the scanned folder and the measured caches; a biggest folder opens the
storage map drilled into it; Empty Trash asks first, then empties the home
Trash and its receipt says each item was deleted; another disk's ring counts
only what lies on it; a Clear that cannot act says so."""

import os
import re
import shutil
import subprocess
import tempfile
import time

from corvalinth_e2e import WINDOW_SIZES, ProgramTest, main, make_home

SIZE = r"[\d.]+ [KMGT]?B"
# The ring's name: its centre as drawn, the blocks the disk keeps for the
# system when it keeps some, then the reclaim column's figures.
RING = re.compile(rf"^{SIZE} free of {SIZE}(, {SIZE} reserved for the system)?"
                  rf"(, up to (?P<total>{SIZE}) can be freed(, (?P<safe>{SIZE}) of it safe)?)?$")
CACHES_NOTE = re.compile(rf"^{SIZE} (safe|rebuilds|review)( \u00b7 {SIZE} (rebuilds|review))*$")


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def strip_contrast(picture, box):
    """The largest difference of one colour channel between two pixels in
    `box` (x, y, width, height) of a window picture: a few units over a
    plain or softly shaded ground, far more where a glyph's edge lies."""
    x, y, w, h = box
    ppm = subprocess.run(["convert", picture, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    magic, size, _, data = ppm.split(b"\n", 3)
    assert magic == b"P6", magic
    channels = [data[c::3] for c in range(3)]
    return max(max(values) - min(values) for values in channels)


def size_in_bytes(text):
    """ "14.8 MB" as bytes (decimal units, as the program writes them)."""
    number, unit = text.split(" ")
    return float(number) * {"B": 1, "KB": 1e3, "MB": 1e6, "GB": 1e9, "TB": 1e12}[unit]


def mounted_ext4(test, reserve_percent):
    """A small ext4 file system keeping `reserve_percent` of its blocks for
    the system, loop-mounted in a temporary folder and unmounted when the
    test ends; the test is skipped where the machine allows no mount."""
    if os.geteuid() != 0 or not shutil.which("mkfs.ext4") or not shutil.which("mount"):
        test.skipTest("mounting a loop device needs root, mkfs.ext4 and mount")
    scratch = tempfile.mkdtemp(prefix="corvalinth-e2e-ext4-")
    test.addCleanup(shutil.rmtree, scratch, True)
    image, mount_point = os.path.join(scratch, "disk.img"), os.path.join(scratch, "disk")
    os.makedirs(mount_point)
    with open(image, "wb") as f:
        f.truncate(64 * 1024 * 1024)
    subprocess.run(["mkfs.ext4", "-q", "-m", str(reserve_percent), "-F", image], check=True, capture_output=True)
    mounted = subprocess.run(["mount", "-o", "loop", image, mount_point], capture_output=True, text=True)
    if mounted.returncode != 0:
        test.skipTest(f"this machine allows no loop mount: {mounted.stderr.strip()}")
    # Lazily, so a program still holding the folder never keeps it mounted.
    test.addCleanup(subprocess.run, ["umount", "-l", mount_point], capture_output=True)
    with open(os.path.join(mount_point, "notes.txt"), "wb") as f:
        f.write(b"n" * 300_000)
    return mount_point


def trash_env(home):
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_DATA_HOME": os.path.join(home, ".local/share")})
    return env


def trash_list(home):
    out = subprocess.run(["trash-list"], env=trash_env(home), capture_output=True, text=True)
    return [line for line in out.stdout.splitlines() if line.strip()]


# The colours of the ring's safe and rebuildable arcs, light and dark (the
# Theme's palette): the arcs of what can be freed.
ARC_COLOURS = {"light": [(37, 117, 72), (141, 94, 22)], "dark": [(76, 203, 135), (229, 169, 60)]}


def pixels_near(picture, box, colours, tolerance=10):
    """How many pixels in `box` (x, y, width, height) of a window picture lie
    within `tolerance` of one of `colours` in every channel."""
    x, y, w, h = box
    ppm = subprocess.run(["convert", picture, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    magic, _, _, data = ppm.split(b"\n", 3)
    assert magic == b"P6", magic
    count = 0
    for i in range(0, len(data) - 2, 3):
        r, g, b = data[i], data[i + 1], data[i + 2]
        if any(abs(r - cr) <= tolerance and abs(g - cg) <= tolerance and abs(b - cb) <= tolerance
               for cr, cg, cb in colours):
            count += 1
    return count


def can_act(app, node):
    """Whether assistive technology is told the control acts: enabled and
    sensitive."""
    state = node.getState()
    return state.contains(app.pyatspi.STATE_ENABLED) or state.contains(app.pyatspi.STATE_SENSITIVE)


def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x42" * size)


class OverviewTest(ProgramTest):
    def make_home(self):
        home = tempfile.mkdtemp(prefix="corvalinth-e2e-overview-")
        self.addCleanup(shutil.rmtree, home, True)
        make_home(home)
        # A cache in a catalogue place, measured by the start-up's quick pass.
        pip = os.path.join(home, ".cache", "pip", "http")
        os.makedirs(pip, exist_ok=True)
        with open(os.path.join(pip, "wheel.bin"), "wb") as f:
            f.write(b"\x11" * 2_000_000)
        return home

    def test_after_a_scan_the_overview_shows_the_disk_biggest_items_and_caches(self):
        home = self.make_home()
        app = self.start(home=home)
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        app.screenshot("overview-before-scan")
        app.click(app.find("push button", "Scan Home Folder"))
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map after the scan")
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")

        app.wait_for(lambda: any(RING.match(n.name or "") for n in app.all("image")), what="the ring's figures")
        # What can be freed is heard as the column beside the ring shows it.
        app.wait_for(lambda: app.exists("label", "Ready to clear now")
                     or app.exists("label", "Found, worth a look first"), what="a figure in the column")
        ring = next(RING.match(n.name) for n in app.all("image") if RING.match(n.name or ""))
        total, safe = ring.group("total"), ring.group("safe")
        self.assertIsNotNone(total, ring.group(0))
        app.find("label", safe or total)
        rows = [n.name for n in app.all("push button") if re.match(rf"^.+, {SIZE}$", n.name or "")]
        names = [row.rsplit(", ", 1)[0] for row in rows]
        self.assertIn("Projects", names, rows)
        projects = next(row for row in rows if row.startswith("Projects, "))
        self.assertTrue(re.match(r"^Projects, 5\.\d MB$", projects), projects)
        app.wait_for(lambda: any(CACHES_NOTE.match(n.name or "") for n in app.all("label")),
                     what="the caches tile measured")
        app.screenshot("overview-after-scan")

        # A biggest folder opens the storage map drilled into it.
        app.click(app.find("push button", projects))
        app.wait_for(lambda: app.title() == "Storage Map", what="the storage map")
        app.find("push button", "Projects")
        app.screenshot("overview-opened-projects")

    def test_a_disk_that_keeps_blocks_for_the_system_shows_them_apart(self):
        """A folder on a real ext4 made with 20% kept for the system: the
        reserve is neither used nor free on the ring, in the sidebar's bar and
        on the rail; used and the share are what df counts."""
        folder = mounted_ext4(self, 20)
        facts = os.statvfs(folder)
        size = facts.f_blocks * facts.f_frsize
        used = (facts.f_blocks - facts.f_bfree) * facts.f_frsize
        free = facts.f_bavail * facts.f_frsize
        reserved = (facts.f_bfree - facts.f_bavail) * facts.f_frsize
        share = -(-used * 100 // (used + free))  # df's Use%, rounded up
        self.assertGreater(reserved, 0.15 * size)

        def near(text, expected):
            return abs(size_in_bytes(text) - expected) <= 0.05 * expected + 1

        for look in ("light", "dark"):
            app = self.start(args=[folder], appearance=look)
            app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map of the folder")
            app.key("ctrl+1")
            app.wait_for(lambda: app.title() == "Overview")
            shape = re.compile(rf"^({SIZE}) free of ({SIZE}), ({SIZE}) reserved for the system$")
            app.wait_for(lambda: any(shape.match(n.name or "") for n in app.all("image")), what="the ring's figures")
            ring = next(shape.match(n.name) for n in app.all("image") if shape.match(n.name or ""))
            for text, expected in zip(ring.groups(), (free, size, reserved)):
                self.assertTrue(near(text, expected), (ring.group(0), free, size, reserved))
            # The sidebar's bar: the used part is what df calls used, the reserve a part of its own.
            parts = {n.name.split(", ")[0]: n.name.split(", ")[1] for n in app.all("label")
                     if re.match(rf"^(Used|Free|Reserved for the system), {SIZE}$", n.name or "")}
            self.assertEqual(sorted(parts), ["Free", "Reserved for the system", "Used"], parts)
            self.assertTrue(near(parts["Used"], used), (parts, used))
            self.assertTrue(near(parts["Reserved for the system"], reserved), (parts, reserved))
            app.park_pointer()
            app.screenshot(f"overview-reserved-ext4-{look}")
            # The rail: df's Use%.
            app.click(app.find("push button", "Hide Sidebar"))
            app.find("label", f"{share}% used")
            app.screenshot(f"rail-reserved-ext4-{look}")
            app.click(app.find("push button", "Show Sidebar"))
            app.stop()  # frees the settings portal for the next look

    def test_first_launch_with_caches_lays_the_legend_under_the_figure(self):
        home = self.make_home()
        # Something safe (a thumbnail cache and an item in the Trash) beside
        # the pip cache that rebuilds: the legend appears once the start-up's
        # quick pass has measured them, while the page shows.
        thumbnails = os.path.join(home, ".cache", "thumbnails", "large")
        os.makedirs(thumbnails, exist_ok=True)
        with open(os.path.join(thumbnails, "a.png"), "wb") as f:
            f.write(b"\x33" * 1_500_000)
        old = os.path.join(home, "Documents", "old.bin")
        with open(old, "wb") as f:
            f.write(b"\x44" * 400_000)
        subprocess.run(["trash-put", old], env=trash_env(home), check=True)

        app = self.start(home=home)
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        legend = app.find("push button", "Rebuildable", timeout=30)

        def box(node):
            e = node.queryComponent().getExtents(app.pyatspi.DESKTOP_COORDS)
            return e.x, e.y, e.width, e.height

        def check(when):
            headline = app.find("label", "Ready to clear now")
            figure = next(n for n in app.all("label") if re.match(rf"^{SIZE}$", n.name or ""))
            explanation = next(n for n in app.all("label") if (n.name or "").startswith("Rebuilds by itself"))
            tile = app.all(name="Caches & builds")[0]
            _, head_y, _, head_h = box(headline)
            _, fig_y, _, fig_h = box(figure)
            _, text_y, _, text_h = box(explanation)
            _, legend_y, _, legend_h = box(app.find("push button", "Rebuildable"))
            _, tile_y, _, _ = box(tile)
            self.assertLessEqual(head_y + head_h, fig_y, f"{when}: the headline above the figure")
            self.assertLessEqual(fig_y + fig_h, text_y + 1, f"{when}: the figure above the sentence")
            self.assertLessEqual(text_y + text_h, legend_y, f"{when}: the legend under the sentence")
            self.assertLess(legend_y + legend_h, tile_y, f"{when}: the card holds its legend")

        self.assertIsNotNone(legend)
        # The entry's figure is heard with it.
        self.assertTrue(re.match(rf"^Rebuildable: {SIZE}\. Open it", legend.description or ""), legend.description)
        check("at once")
        app.screenshot("overview-first-launch-legend")
        time.sleep(9)
        app.refresh()
        check("9 s later")
        app.screenshot("overview-first-launch-legend-later")

        # A tour of every pane, and back, says nothing on the program's output.
        for position in range(1, 8):
            app.key(f"ctrl+{position}")
            app.refresh()
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        check("after the tour")
        self.assertEqual(app.qml_warnings(), [])

    def test_legend_entries_keep_their_texts_inside_at_both_sizes_and_looks(self):
        for look in ("light", "dark"):
            home = self.make_home()
            # Safe thumbnails, the pip cache that rebuilds and models worth a look.
            for folder, size in (("thumbnails/large", 1_500_000), ("huggingface/hub", 3_010_000)):
                os.makedirs(os.path.join(home, ".cache", folder), exist_ok=True)
                with open(os.path.join(home, ".cache", folder, "blob.bin"), "wb") as f:
                    f.write(b"\x66" * size)
            app = self.start(home=home, appearance=look)
            app.key("ctrl+1")
            app.wait_for(lambda: app.title() == "Overview")
            app.find("push button", "Worth a look", timeout=30)
            for width, height in WINDOW_SIZES:
                app.resize(width, height)
                app.refresh()
                app.park_pointer()
                when = f"{look}, {width}\u00d7{height}"
                entries = [app.find("push button", name) for name in ("Rebuildable", "Worth a look")]
                boxes = [app.box(entry) for entry in entries]
                self.assertFalse(overlaps(*boxes), f"{when}: the entries overlap")
                shot = app.screenshot(f"overview-legend-{look}-{width}")
                # An entry's texts are no accessible children of it, so the
                # picture shows whether one runs out: the strip just right of
                # each entry (the gap to the next, or the card's margin) holds
                # no edge of a glyph.
                for entry, (x, y, w, h) in zip(entries, boxes):
                    self.assertLessEqual(strip_contrast(shot, (x + w + 1, y + 2, 6, h - 4)), 24,
                                         f"{when}: text runs out of {entry.name}")
            app.key("ctrl+q")
            self.assertEqual(app.wait_exit(10), 0)
            app.stop()

    def test_empty_trash_asks_first_then_empties_the_home_trash(self):
        home = self.make_home()
        doomed = os.path.join(home, "Documents", "old-draft.bin")
        with open(doomed, "wb") as f:
            f.write(b"\x22" * 300_000)
        subprocess.run(["trash-put", doomed], env=trash_env(home), check=True)
        self.assertEqual(len(trash_list(home)), 1)

        app = self.start(home=home)
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        app.click(app.find("push button", "Empty\u2026"))
        app.find("push button", "Empty Trash")
        app.screenshot("overview-empty-trash-question")
        self.assertEqual(len(trash_list(home)), 1, "nothing goes before the answer")

        app.click(app.find("push button", "Cancel"))
        app.wait_for(lambda: not app.exists("push button", "Empty Trash"), what="the question closed")
        self.assertEqual(len(trash_list(home)), 1)

        app.click(app.find("push button", "Empty\u2026"))
        app.click(app.find("push button", "Empty Trash"))
        app.wait_for(lambda: trash_list(home) == [], timeout=20, what="an empty Trash")
        app.wait_for(lambda: app.exists("label", "Empty"), what="the Trash tile's note")
        self.assertFalse(os.path.exists(os.path.join(home, ".local/share/Trash/files/old-draft.bin")))
        app.screenshot("overview-trash-emptied")

        # The receipt, where a clean-up pane shows it, says of each item that
        # it was deleted for good, not moved to the Trash.
        app.key("ctrl+6")
        app.wait_for(lambda: app.exists("heading", "Deleted:"), what="the receipt of the emptied Trash")
        lines = [n for n in app.all("label") if (n.name or "").endswith("old-draft.bin")]
        self.assertEqual([n.description for n in lines], ["Permanently deleted"],
                         [(n.name, n.description) for n in lines])
        self.assertFalse(any(n.description == "Moved to the Trash" for n in app.all("label")))
        app.screenshot("overview-trash-emptied-receipt")

    def test_another_disk_shows_only_what_lies_on_it(self):
        """A second file system measured while the home's Trash and caches,
        on the home's disk, are full: the second disk's ring draws no arc of
        what can be freed and its used part is what df counts, as in the
        sidebar's card; no offer beside the ring counts the home's bytes,
        which the column names apart."""
        folder = mounted_ext4(self, 5)
        facts = os.statvfs(folder)
        used = (facts.f_blocks - facts.f_bfree) * facts.f_frsize
        free = facts.f_bavail * facts.f_frsize

        def near(text, expected):
            return abs(size_in_bytes(text) - expected) <= 0.05 * expected + 1

        for look in ("light", "dark"):
            home = self.make_home()
            write(os.path.join(home, ".cache", "thumbnails", "large", "a.png"), 1_500_000)
            old = os.path.join(home, "Documents", "old.bin")
            write(old, 1_000_000)
            subprocess.run(["trash-put", old], env=trash_env(home), check=True)
            self.assertNotEqual(os.stat(home).st_dev, os.stat(folder).st_dev)

            app = self.start(args=[folder], home=home, appearance=look)
            app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map of the second disk")
            app.key("ctrl+1")
            app.wait_for(lambda: app.title() == "Overview")
            # The home's caches and Trash measured, as their tiles show.
            app.wait_for(lambda: any(CACHES_NOTE.match(n.name or "") for n in app.all("label")), timeout=30,
                         what="the caches tile measured")
            app.wait_for(lambda: any("can be freed on other disks" in (n.name or "") for n in app.all("label")),
                         what="the column naming the home's bytes apart")

            ring_node = next(n for n in app.all("image") if RING.match(n.name or ""))
            ring = RING.match(ring_node.name)
            self.assertIsNone(ring.group("total"), f"{look}: the ring counts the home's bytes: {ring.group(0)}")
            offers = [n.name for n in app.all("push button") if (n.name or "").startswith("Clear ")]
            self.assertEqual(offers, [], f"{look}: an offer counts the home's bytes")
            parts = {n.name.split(", ")[0]: n.name.split(", ")[1] for n in app.all("label")
                     if re.match(rf"^(Used|Can be freed|Free|Reserved for the system), {SIZE}$", n.name or "")}
            self.assertTrue(near(parts["Used"], used), (look, parts, used))
            self.assertTrue(near(parts["Free"], free), (look, parts, free))
            self.assertIn(parts.get("Can be freed", "0 B"), ("0 B",), (look, parts))

            app.park_pointer()
            shot = app.screenshot(f"overview-second-disk-{look}")
            x, y, w, h = app.box(ring_node)
            self.assertEqual(pixels_near(shot, (x, y, w, h), ARC_COLOURS[look]), 0,
                             f"{look}: the ring draws an arc of what can be freed")
            app.stop()  # frees the settings portal for the next look

    def test_a_clear_button_with_nothing_ticked_says_it_cannot_act(self):
        """An application's Clear with nothing ticked is drawn dimmed and
        tells assistive technology it is not enabled; a click does nothing."""
        home = self.make_home()
        program = os.path.join(home, "Apps", "sketchpad", "sketchpad")
        os.makedirs(os.path.dirname(program))
        with open(program, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(program, 0o755)
        entry = os.path.join(home, ".local/share/applications/sketchpad.desktop")
        os.makedirs(os.path.dirname(entry))
        with open(entry, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Sketchpad\nExec=%s %%F\n" % program)
        # Settings only: nothing the app rebuilds, so nothing is ticked for the user.
        write(os.path.join(home, ".config/sketchpad/settings.ini"), 40_000)

        app = self.start(home=home)
        app.key("ctrl+7")
        app.click(app.find("push button", "Scan Applications"))
        app.find("label", "Sketchpad", timeout=60)
        app.click(app.find("push button", "Open Sketchpad"))
        ticks = [n for n in app.all("check box") if (n.name or "").startswith("Include ")]
        self.assertTrue(ticks)
        self.assertFalse(any(app.is_checked(n) for n in ticks))
        clear = app.find("push button", "Clear 0 B")
        self.assertFalse(can_act(app, clear), "a Clear with nothing ticked reads as enabled")
        app.screenshot("apps-clear-nothing-ticked")
        app.click(clear)
        app.refresh()
        self.assertFalse(app.exists("heading", "Clear 0 B of Sketchpad data?"), "the click asked anyway")
        # Ticked, it acts and says so.
        app.click(ticks[0])
        app.wait_for(lambda: any((n.name or "").startswith("Clear ") and n.name != "Clear 0 B"
                                 and can_act(app, n) for n in app.all("push button")),
                     what="a Clear that acts once something is ticked")



if __name__ == "__main__":
    main()
