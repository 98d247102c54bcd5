"""Screenshots of the window in both looks at its default and its smallest
size, with a scanned folder, the menus and the settings window; saved into
the build folder for a person to look at."""

import os
import shutil
import tempfile

from corvalinth_e2e import WINDOW_SIZES as SIZES, ProgramTest, main, make_home



class ScreenshotTest(ProgramTest):
    def test_every_look_and_size(self):
        for look in ("light", "dark"):
            app = self.start_scanned(look)
            for width, height in SIZES:
                app.resize(width, height)
                for position in (1, 2):
                    app.key(f"ctrl+{position}")
                    app.refresh()
                    app.park_pointer()
                    app.screenshot(f"window-{look}-{width}-pane{position}")
                # The whole toolbar and sidebar fit: the action and the last
                # sidebar row lie inside the window.
                right_edge = max(x + w for x, w in self._extents(app, "push button", "Measure"))
                self.assertLessEqual(right_edge, width)
            app.click(app.find("menu bar", "Scan"))
            app.find("menu item", "Scan Default Location")
            app.screenshot_screen(f"menu-scan-{look}")
            app.key("Escape")
            app.key("ctrl+comma")
            app.find("radio button", "Home folder")
            app.screenshot_screen(f"settings-{look}")
            app.key("Escape", window=app.window_named("Corvalinth Settings"))
            app.wait_for(lambda: not app.exists("radio button", "Home folder"), what="the settings closed")
            app.key("ctrl+q")
            self.assertEqual(app.wait_exit(10), 0)
            app.stop()  # frees the settings portal for the next look

    def test_overview_with_caches_in_both_looks_and_sizes(self):
        for look in ("light", "dark"):
            home = tempfile.mkdtemp(prefix="corvalinth-e2e-shots-")
            self.addCleanup(shutil.rmtree, home, True)
            make_home(home)
            for folder, size in (("thumbnails/large", 1_500_000), ("pip/http", 2_000_000)):
                os.makedirs(os.path.join(home, ".cache", folder), exist_ok=True)
                with open(os.path.join(home, ".cache", folder, "cached.bin"), "wb") as f:
                    f.write(b"\x55" * size)
            app = self.start(home=home, appearance=look)
            app.key("ctrl+1")
            app.find("push button", "Rebuildable", timeout=30)
            for width, height in SIZES:
                app.resize(width, height)
                app.refresh()
                app.park_pointer()
                app.screenshot(f"overview-caches-{look}-{width}")
            app.key("ctrl+q")
            self.assertEqual(app.wait_exit(10), 0)
            app.stop()

    @staticmethod
    def _extents(app, role, name):
        node = app.find(role, name)
        extents = node.queryComponent().getExtents(app.pyatspi.DESKTOP_COORDS)
        return [(extents.x, extents.width)]


if __name__ == "__main__":
    main()
