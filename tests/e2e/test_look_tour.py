"""The look of the whole window, in both looks at its default and smallest
size: every pane after a scan, the settings window's two tabs and the report's
save dialog, saved into the build's screenshot folder for a person to look
at. Keyboard focus shows: each Tab press changes what the window draws."""

import hashlib
import os

from corvalinth_e2e import WINDOW_SIZES as SIZES, ProgramTest, main

PANES = ["Overview", "Storage Map", "System Monitor", "Search", "Duplicates", "Developer Junk", "Apps & Leftovers"]

# The pictures go beside the Qt tests' own, in the build's screenshot folder.
_E2E_SHOTS = os.environ.get("CORVALINTH_SHOTS", "build/e2e-shots")
os.environ["CORVALINTH_SHOTS"] = os.path.join(os.path.dirname(os.path.abspath(_E2E_SHOTS)), "screenshots")


def _digest(path):
    with open(path, "rb") as picture:
        return hashlib.sha256(picture.read()).hexdigest()


class LookTourTest(ProgramTest):
    def test_every_pane_settings_and_save_dialog_in_both_looks(self):
        for look in ("light", "dark"):
            app = self.start_scanned(look)
            for width, height in SIZES:
                app.resize(width, height)
                for position, title in enumerate(PANES, start=1):
                    app.key(f"ctrl+{position}")
                    app.wait_for(lambda: app.title() == title, what=f"the title {title!r}")
                    app.refresh()
                    app.park_pointer()
                    app.screenshot(f"tour-{look}-{width}-{position}-{title.split()[0].lower()}")

            app.key("ctrl+comma")
            settings = app.window_named("Corvalinth Settings")
            app.find("radio button", "Home folder")
            app.find("radio button", "Whole disk")
            app.find("check box", "Pre-select safe developer caches")
            app.screenshot_screen(f"tour-{look}-settings-general")
            app.click(app.find("page tab", "About"))
            report = app.find("push button", "Save Diagnostic Report…")
            app.screenshot_screen(f"tour-{look}-settings-about")
            app.click(report)
            app.window_named("Save Diagnostic Report", timeout=120)
            app.find("push button", "Save", timeout=10)
            app.park_pointer()
            app.screenshot_screen(f"tour-{look}-save-dialog")
            app.click(app.find("push button", "Cancel"))
            app.wait_for(lambda: not app.exists("push button", "Save"), what="the save dialog closed")
            app.key("Escape", window=settings)
            app.wait_for(lambda: not app.exists("radio button", "Home folder"), what="the settings closed")
            app.key("ctrl+q")
            self.assertEqual(app.wait_exit(10), 0)
            app.stop()  # frees the settings portal for the next look

    def test_tab_moves_a_visible_focus_through_the_window(self):
        app = self.start(appearance="dark")
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the scanned home")
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        app.park_pointer()
        previous = _digest(app.screenshot("tour-focus-0"))
        seen = []
        for presses in range(1, 13):
            app.key("Tab")
            app.park_pointer()
            picture = _digest(app.screenshot(f"tour-focus-{presses}"))
            focused = [(node.getRoleName(), node.name) for node in app.all()
                       if node.getState().contains(app.pyatspi.STATE_FOCUSED)]
            seen.append((presses, focused, picture != previous))
            previous = picture
        # Focus moves on every press and, on the kit's controls (the sidebar's
        # lens chips, the capsule buttons), the window shows where it is.
        self.assertTrue(all(focused for _, focused, _ in seen), seen)
        shown = [entry for entry in seen if entry[2]]
        self.assertGreaterEqual(len(shown), 8, seen)

if __name__ == "__main__":
    main()
