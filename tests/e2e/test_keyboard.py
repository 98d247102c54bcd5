"""The window worked by keyboard and by a screen reader: the View menu lists
the panes in their order with their shortcuts whole at every start; every
stop of the Tab walk lies inside the window (the page scrolls to it), and
the sidebar's pane list and its Trash row are reached and answer Enter; a
check box ticked with Tab and Space, or through its accessible Toggle
action, changes the selection the way a click does, and reads what it
draws; a toggle chip's Toggle chooses as a click does."""

import os
import shutil
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home

DAY = 24 * 3600
PANES = ["Overview", "Storage Map", "System Monitor", "Search", "Duplicates", "Developer Junk", "Apps & Leftovers"]


def write_random(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(os.urandom(size))


def biggest_items_home():
    """A home whose overview runs past the foot of a small window: its six
    biggest items are Projects, then these five folders, "Games" last."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-keys-")
    make_home(home)
    for i, name in enumerate(["Pictures", "Videos", "Music", "Downloads", "Games"]):
        write_random(os.path.join(home, name, "item.bin"), 300_000 * (9 - i))
    return home


def caches_home():
    """Two caches, nothing ticked in advance but what the screen chooses."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-keys-")
    make_home(home)
    for i in range(6):
        write_random(os.path.join(home, ".npm/_cacache/content-v2", f"blob{i}"), 500_000)
    for i in range(4):
        write_random(os.path.join(home, ".cache/pip/wheels", f"wheel{i}.whl"), 400_000)
    return home


class KeyboardTest(ProgramTest):
    def boxes(self, app, prefix):
        return [n for n in app.all("check box") if n.name.startswith(prefix)]

    def box(self, app, prefix):
        found = self.boxes(app, prefix)
        self.assertEqual(len(found), 1, f"{prefix}: {[n.name for n in found]}")
        return found[0]

    def act(self, node, wanted):
        """Runs the accessible action named `wanted` ("toggle", "press"), as a
        screen reader does."""
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for i, name in enumerate(names):
            if name.lower() == wanted:
                self.assertTrue(action.doAction(i), f"{wanted} on {node.name}")
                return
        self.fail(f"{node.name} offers no {wanted} action, only {names}")

    def selected_figure(self, app):
        return [n.name for n in app.all("label") if n.name.endswith(" selected")]

    def open_junk(self, app):
        app.key("ctrl+6")
        app.wait_for(lambda: app.title() == "Developer Junk")
        app.wait_for(lambda: self.boxes(app, "Select npm cache, ") and self.boxes(app, "Select pip cache, "),
                     timeout=30, what="the npm and pip caches")
        if app.exists("push button", "Deselect"):
            app.click(app.find("push button", "Deselect"))
        app.wait_for_text("0 B selected")
        self.assertFalse(app.is_checked(self.box(app, "Select npm cache, ")))
        self.assertFalse(app.is_checked(self.box(app, "Select pip cache, ")))

    def focused(self, app):
        """The accessible that has keyboard focus, or None: the innermost one,
        as a list that has focus holds a row that has it too."""
        found = None
        for node in app._walk(app.app):
            try:
                if node.getState().contains(app.pyatspi.STATE_FOCUSED):
                    found = node
            except Exception:
                continue
        return found

    def extents(self, app, node):
        box = node.queryComponent().getExtents(app.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.x + box.width, box.y + box.height

    def inside(self, inner, outer):
        return inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2] and inner[3] <= outer[3]

    def tab_walk(self, app, shoot=None, limit=80):
        """Tabs once round the window; every stop lies inside the window.
        Returns the stops as (role, name), and saves a picture of the stop
        whose name starts with `shoot`."""
        frame = self.extents(app, app.find("frame", app.title()))
        stops = []
        for _ in range(limit):
            app.key("Tab")
            node = self.focused(app)
            if node is None:
                continue
            stop = (node.getRoleName(), node.name)
            if stops and stop == stops[0]:
                break
            stops.append(stop)
            box = self.extents(app, node)
            self.assertTrue(self.inside(box, frame), f"{stop} at {box} lies outside the window {frame}")
            if shoot and stop[1].startswith(shoot):
                app.park_pointer()
                app.screenshot("keyboard-tab-scrolled-to-a-row")
        return stops

    def test_the_view_menu_lists_the_panes_in_order_with_their_keys_whole(self):
        for start in range(3):
            app = self.start()
            app.click(app.find("menu bar", "View"))
            app.wait_for(lambda: app.exists("menu item", "Apps & Leftovers"), what="the open View menu")
            items = [n for n in app.all("menu item") if n.name in PANES]
            self.assertEqual([n.name for n in items], PANES, f"start {start}")
            self.assertEqual([n.description for n in items], [f"Ctrl+{i}" for i in range(1, 8)], f"start {start}")
            menu = self.extents(app, app.all("popup menu")[0])
            for item in items:
                self.assertTrue(self.inside(self.extents(app, item), menu), f"{item.name} is cut by the menu's edge")
            if start == 0:
                app.park_pointer()
                app.screenshot_screen("keyboard-view-menu")
            app.key("Escape")
            app.stop()

    def test_every_tab_stop_shows_inside_the_window_and_the_sidebar_is_reached(self):
        home = biggest_items_home()
        self.addCleanup(shutil.rmtree, home, True)
        # An opener that finds no program, as on a desktop without a file
        # manager: opening the Trash then says so in the window.
        stubs = tempfile.mkdtemp(prefix="corvalinth-no-file-manager-")
        self.addCleanup(shutil.rmtree, stubs, True)
        with open(os.path.join(stubs, "xdg-open"), "w") as script:
            script.write("#!/bin/sh\nexit 3\n")
        os.chmod(os.path.join(stubs, "xdg-open"), 0o755)
        app = self.start(home=home, width=940, height=620,
                         environment={"PATH": stubs + os.pathsep + os.environ.get("PATH", "")})
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the scanned home")
        app.key("ctrl+1")
        # Below the window's foot: there, but not showing.
        app.wait_for(lambda: any(n.name.startswith("Games, ") for n in app.all("push button", showing=False)),
                     timeout=20, what="the biggest items")
        app.park_pointer()

        # "Games" lies below the window's foot until Tab reaches it.
        stops = self.tab_walk(app, shoot="Games, ")
        self.assertIn(("list item", "Overview"), stops)  # the pane list, on the shown pane
        self.assertEqual(len([s for s in stops if s[0] == "list item"]), 1, stops)
        self.assertIn("Trash", [name.split(",")[0] for _, name in stops])
        self.assertTrue([s for s in stops if s[1].startswith("Games, ")], stops)  # the last of the biggest items

        # In the pane list the arrows move, Enter opens.
        while self.focused(app).getRoleName() != "list item":
            app.key("Tab")
        for _ in range(4):
            app.key("Down")
        self.assertEqual(self.focused(app).name, "Developer Junk")
        self.assertEqual(app.title(), "Overview")
        app.key("Return")
        app.wait_for(lambda: app.title() == "Developer Junk", what="the pane opened by Enter")
        app.park_pointer()
        app.screenshot("keyboard-sidebar-list")

        # The Trash row opens the Trash on Enter.
        while not self.focused(app).name.startswith("Trash"):
            app.key("Tab")
        app.screenshot("keyboard-sidebar-trash")
        app.key("Return")
        app.wait_for(lambda: any(n.startswith("No file manager opened the Trash") for n in app.names("label")),
                     timeout=20, what="the Trash asked for")

    def test_the_toggle_action_ticks_like_a_click(self):
        home = caches_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        self.open_junk(app)

        self.act(self.box(app, "Select npm cache, "), "toggle")
        app.wait_for_text("3.0 MB selected", timeout=10)
        app.wait_for(lambda: app.is_checked(self.box(app, "Select npm cache, ")), what="the box read as ticked")
        app.find("label", "1 item 3.0 MB")  # the selection bar
        app.park_pointer()
        app.screenshot("keyboard-toggle-ticked")

        # A second Toggle unticks it again: the box and the figure agree.
        self.act(self.box(app, "Select npm cache, "), "toggle")
        app.wait_for_text("0 B selected")
        app.wait_for(lambda: not app.is_checked(self.box(app, "Select npm cache, ")), what="the box read as unticked")
        # And the box still follows the selection: a click ticks it once more.
        app.click(self.box(app, "Select npm cache, "))
        app.wait_for_text("3.0 MB selected")
        self.assertTrue(app.is_checked(self.box(app, "Select npm cache, ")))

    def test_tab_reaches_a_box_and_space_ticks_it(self):
        home = caches_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        self.open_junk(app)
        app.park_pointer()

        def pip_focused():
            return self.box(app, "Select pip cache, ").getState().contains(app.pyatspi.STATE_FOCUSED)

        for _ in range(40):
            if pip_focused():
                break
            app.key("Tab")
        self.assertTrue(pip_focused(), "Tab never reached the pip cache's box")
        app.screenshot("keyboard-focus-on-a-box")
        app.key("space")
        app.wait_for_text("1.6 MB selected")
        app.wait_for(lambda: app.is_checked(self.box(app, "Select pip cache, ")), what="the box read as ticked")
        self.assertFalse(app.is_checked(self.box(app, "Select npm cache, ")))
        app.key("space")
        app.wait_for_text("0 B selected")
        app.wait_for(lambda: not app.is_checked(self.box(app, "Select pip cache, ")), what="the box read as unticked")

    def test_the_toggle_action_on_a_chip_chooses_like_a_click(self):
        app = self.start()
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the scanned home")
        app.key("ctrl+5")
        app.wait_for(lambda: app.title() == "Duplicates")
        self.act(app.find("check box", "1.0 MB"), "toggle")
        app.wait_for(lambda: "duplicateMinimumSize=1000000" in app.settings_text(), what="the stored size floor")
        app.wait_for(lambda: app.is_checked(app.find("check box", "1.0 MB")), what="the chip read as on")
        self.assertFalse(app.is_checked(app.find("check box", "10 MB")))
        self.act(app.find("check box", "10 MB"), "toggle")
        app.wait_for(lambda: "duplicateMinimumSize=10000000" in app.settings_text(), what="the new floor")
        app.wait_for(lambda: app.is_checked(app.find("check box", "10 MB")), what="the other chip read as on")
        self.assertFalse(app.is_checked(app.find("check box", "1.0 MB")))


if __name__ == "__main__":
    main()
