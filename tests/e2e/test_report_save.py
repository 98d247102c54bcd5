"""Saving the diagnostic report from the settings window's About page: a
name typed in a folder the person went to is where the report lands, with
Save or Return; a name that is taken is asked about first, and Cancel leaves
that file as it was. The chooser is shot in both looks."""

import os
import subprocess

from corvalinth_e2e import ProgramTest, main

CHOOSER = "Save Diagnostic Report"
REPORT_START = b"Corvalinth diagnostic report\n"


def _read(path):
    with open(path, "rb") as f:
        return f.read()


class ReportSaveTest(ProgramTest):
    def _open_chooser(self, app):
        """The About page's report button pressed; the chooser's window id."""
        if not app.exists("push button", "Save Diagnostic Report…"):
            app.key("ctrl+comma")
            app.window_named("Corvalinth Settings")
            app.click(app.find("page tab", "About"))
        app.click(app.find("push button", "Save Diagnostic Report…"))
        window = app.window_named(CHOOSER, timeout=120)
        app.find("push button", "Save", timeout=10)
        return window

    def _name_field(self, app):
        fields = [node for node in app.all(name="File name") if node.getRoleName() != "label"]
        self.assertTrue(fields, "the chooser's name field shows: " + app.describe())
        return fields[0]

    def _type_name(self, app, name):
        """Clicks into the name field, selects all it holds and types `name`."""
        app.click(self._name_field(app))
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"], check=True)
        app.type(name)

    def _open_folder(self, app, name):
        app.double_click(app.find("list item", name))

    def _wait_for_file(self, app, path):
        app.wait_for(lambda: os.path.exists(path) and _read(path).startswith(REPORT_START), timeout=20,
                     what=f"the report in {path}")
        self.assertTrue(_read(path).endswith(b"\n"))

    def test_a_new_name_in_another_folder_is_saved_with_save_or_return(self):
        app = self.start(appearance="light")
        reports = os.path.join(app.home, "Reports")
        os.makedirs(os.path.join(reports, "Older"))
        with open(os.path.join(reports, "kept.txt"), "wb") as f:
            f.write(b"my own notes\n\xff\x00 kept\n")

        # Save: from the desktop up to the home folder and into Reports, a
        # new name typed there. The name typed first survives the moves.
        window = self._open_chooser(app)
        app.find("label", "Folder ~/Desktop")
        self._type_name(app, "new-report.txt")
        app.click(app.find("push button", "Enclosing Folder"))
        app.find("list item", "Reports")
        self._open_folder(app, "Reports")
        app.find("label", "Folder ~/Reports")
        app.find("list item", "kept.txt")
        self.assertEqual(self._name_field(app).queryText().getText(0, -1), "new-report.txt")
        app.park_pointer()
        app.screenshot_screen("report-chooser-light")
        app.click(app.find("push button", "Save"))
        self._wait_for_file(app, os.path.join(reports, "new-report.txt"))
        app.wait_for(lambda: not app.exists("push button", "Save"), what="the chooser closed")
        self.assertFalse(os.path.exists(os.path.join(app.home, "Desktop", "new-report.txt")))

        # Return: a folder further in, a name without its extension.
        window = self._open_chooser(app)
        app.click(app.find("push button", "Home"))
        self._open_folder(app, "Reports")
        self._open_folder(app, "Older")
        app.find("label", "Folder ~/Reports/Older")
        self._type_name(app, "by-return")
        app.key("Return", window=window)
        self._wait_for_file(app, os.path.join(reports, "Older", "by-return.txt"))

        # A name that is taken: asked first; Cancel leaves the file byte for
        # byte and brings the chooser back with the name kept.
        kept = os.path.join(reports, "kept.txt")
        before = _read(kept)
        window = self._open_chooser(app)
        app.click(app.find("push button", "Home"))
        self._open_folder(app, "Reports")
        self._type_name(app, "kept.txt")
        app.key("Return", window=window)
        app.wait_for_text("Replace \u201ckept.txt\u201d?", role="heading", timeout=10)
        app.screenshot_screen("report-replace-question-light")
        app.click(app.find("push button", "Cancel"))
        app.find("push button", "Save", timeout=10)
        self.assertEqual(self._name_field(app).queryText().getText(0, -1), "kept.txt")
        self.assertEqual(_read(kept), before)
        app.click(app.find("push button", "Cancel"))
        app.wait_for(lambda: not app.exists("push button", "Save"), what="the chooser closed")
        self.assertEqual(_read(kept), before)

    def test_the_chooser_in_the_dark_look(self):
        app = self.start(appearance="dark")
        os.makedirs(os.path.join(app.home, "Desktop", "Letters"))
        with open(os.path.join(app.home, "Desktop", "old report.txt"), "w") as f:
            f.write("x\n")
        window = self._open_chooser(app)
        app.find("list item", "Letters")
        app.click(app.find("list item", "old report.txt"))
        app.park_pointer()
        app.screenshot_screen("report-chooser-dark")
        self.assertEqual(self._name_field(app).queryText().getText(0, -1), "old report.txt")

        # By keyboard alone: from the name field back to the list (on the
        # file clicked), up to the folder, into it and out again; the name
        # typed stays.
        self._type_name(app, "by-keys.txt")
        app.key("shift+Tab", window=window)
        app.key("Up", "Return", window=window)
        app.find("label", "Folder ~/Desktop/Letters")
        app.key("BackSpace", window=window)
        app.find("label", "Folder ~/Desktop")
        self.assertEqual(self._name_field(app).queryText().getText(0, -1), "by-keys.txt")
        app.key("Escape", window=window)
        app.wait_for(lambda: not app.exists("push button", "Save"), what="the chooser closed")
        self.assertEqual(sorted(os.listdir(os.path.join(app.home, "Desktop"))), ["Letters", "old report.txt"])


if __name__ == "__main__":
    main()
