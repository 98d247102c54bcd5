"""The clean-up screens worked by keyboard and by a screen reader: a check
box ticked with Tab and Space, or through its accessible Toggle action,
changes the selection the way a click does, and reads what it draws; a
toggle chip's Toggle chooses as a click does."""

import os
import shutil
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home

DAY = 24 * 3600


def write_random(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(os.urandom(size))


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
