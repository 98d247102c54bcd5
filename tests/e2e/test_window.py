"""The main window end to end: panes and their shortcuts, scanning from the
keyboard and from the command line (also through a later start), quitting,
and screenshots of each pane."""

import os
import re
import shutil
import subprocess
import tempfile
import time

from corvalinth_e2e import ProgramTest, main, program_path

PANES = ["Overview", "Storage Map", "System Monitor", "Search", "Duplicates", "Developer Junk", "Apps & Leftovers"]
SIDEBAR = ["Overview", "Storage Map", "System Monitor", "Search", "Developer Junk", "Duplicates", "Apps & Leftovers"]
MAP_SUBTITLE = re.compile(r"^\d[\d.,]* [KMGT]?B \u00b7 [\d,.]+ files$")


class MainWindowTest(ProgramTest):
    def test_sidebar_lists_the_panes_and_ctrl_digits_select_them(self):
        app = self.start()
        self.assertEqual(app.names("list item"), SIDEBAR)
        self.assertEqual(app.names("list"), ["Panes"])
        self.assertEqual(app.names("heading")[:2], ["Understand", "Clean up"])
        for position, title in enumerate(PANES, start=1):
            app.key(f"ctrl+{position}")
            app.wait_for(lambda: app.title() == title, what=f"the title {title!r}")
            rows = {row.name: app.is_selected(row) for row in app.all("list item")}
            self.assertEqual([name for name, selected in rows.items() if selected], [title])
            self.assertEqual(app.log().count("Failed to load"), 0)
            app.screenshot("pane-%d-%s" % (position, title.split()[0].lower()))
        # The map's empty state offers both scans; the sidebar shows the lenses.
        app.key("ctrl+2")
        app.find("push button", "Scan Home Folder")
        app.find("push button", "Scan Whole Disk")
        app.find("check box", "node_modules")
        self.assertEqual(app.subtitle(), "Nothing measured")

    def test_ctrl_r_scans_the_home_folder_and_ends_on_the_map(self):
        app = self.start()
        app.key("ctrl+1")
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the storage map after the scan")
        app.wait_for_subtitle(lambda text: MAP_SUBTITLE.match(text) is not None, what="the map's totals")
        app.screenshot("scanned-home")
        # The sidebar's rows react to clicks as to the shortcuts.
        app.click(app.find("list item", "Search"))
        app.wait_for(lambda: app.title() == "Search")
        app.wait_for_subtitle(lambda text: text.endswith(" scanned files"), what="the scanned files count")

    def test_opening_the_trash_with_no_file_manager_says_so_in_the_window(self):
        # No file manager on the bus (none runs here), and an opener that finds
        # no program for a folder, as xdg-open does on a desktop without one.
        stubs = tempfile.mkdtemp(prefix="corvalinth-no-file-manager-")
        self.addCleanup(shutil.rmtree, stubs, True)
        opener = os.path.join(stubs, "xdg-open")
        with open(opener, "w") as script:
            script.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
        os.chmod(opener, 0o755)
        app = self.start(environment={"PATH": stubs + os.pathsep + os.environ.get("PATH", "")})
        line = "No file manager opened the Trash. Its items are in " + os.path.join(
            app.home, ".local/share/Trash/files")
        # The overview's Trash tile, then the menu's shortcut: each says so.
        for press in (lambda: app.click(app.find("push button", "Open")), lambda: app.key("ctrl+shift+t")):
            self.assertFalse(app.exists("label", line))
            press()
            app.wait_for_text(line, timeout=20)
            app.park_pointer()
            app.screenshot("no-file-manager")
            app.click(app.find("push button", "Dismiss"))
            app.wait_for(lambda: not app.exists("label", line), what="the line dismissed")

    def _start_without_browser(self):
        """The program with an opener that finds no program for a web link,
        complaining on stderr as xdg-open does on a desktop without a
        browser; and that complaint."""
        stubs = tempfile.mkdtemp(prefix="corvalinth-no-browser-")
        self.addCleanup(shutil.rmtree, stubs, True)
        complaint = "xdg-open: no method available for opening"
        opener = os.path.join(stubs, "xdg-open")
        with open(opener, "w") as script:
            script.write(f"#!/bin/sh\necho \"{complaint} '$1'\" >&2\nexit 4\n")
        os.chmod(opener, 0o755)
        return self.start(environment={"PATH": stubs + os.pathsep + os.environ.get("PATH", "")}), complaint

    @staticmethod
    def _window_of(node):
        """The name of the window an accessible shows in."""
        while node is not None and node.getRoleName() != "frame":
            node = node.parent
        return node.name if node is not None else None

    def test_help_links_no_program_opens_say_so_in_the_window(self):
        app, complaint = self._start_without_browser()
        releases = "No program opened the link https://placeholder.invalid/vestrami/releases"
        privacy = "No program opened the link https://placeholder.invalid/vestrami/privacy"
        for item, line in (("Release Notes…", releases), ("Check for a Newer Version…", releases),
                           ("Privacy…", privacy)):
            self.assertFalse(app.exists("label", line))
            app.click(app.find("menu bar", "Help"))
            app.click(app.find("menu item", item))
            app.wait_for_text(line, timeout=20)
            app.park_pointer()
            app.screenshot(f"no-browser-{item.split()[0].rstrip('…').lower()}")
            app.click(app.find("push button", "Dismiss"))
            app.wait_for(lambda: not app.exists("label", line), what="the line dismissed")
        # The opener's complaint stayed off the terminal.
        self.assertNotIn(complaint, app.log())

    def test_links_of_the_settings_window_say_so_in_that_window(self):
        app, complaint = self._start_without_browser()
        app.key("ctrl+comma")
        settings = app.window_named("Corvalinth Settings")
        app.click(app.find("page tab", "About"))
        for button, line in (
                ("Release Notes…", "No program opened the link https://placeholder.invalid/vestrami/releases"),
                ("Privacy…", "No program opened the link https://placeholder.invalid/vestrami/privacy")):
            self.assertFalse(app.exists("label", line))
            app.click(app.find("push button", button))
            app.wait_for_text(line, timeout=20)
            # Only in the settings window, which may stand over the main one.
            self.assertEqual([self._window_of(node) for node in app.all("label", line)], ["Corvalinth Settings"])
            app.park_pointer()
            app.screenshot_screen(f"settings-no-browser-{button.split()[0].rstrip('…').lower()}")
            x, y, width, height = app.box(app.find("label", line))
            self.assertLessEqual(x + width, 460, "the line is read whole inside the window")
            app.click(app.find("push button", "Dismiss"))
            app.wait_for(lambda: not app.exists("label", line), what="the line dismissed")
        # Closed before the opener answers: the line shows in the main window.
        app.click(app.find("push button", "Release Notes…"))
        app.key("Escape", window=settings)
        app.wait_for(lambda: not app.exists("page tab", "About"), what="the settings closed")
        line = "No program opened the link https://placeholder.invalid/vestrami/releases"
        app.wait_for_text(line, timeout=20)
        self.assertEqual([self._window_of(node) for node in app.all("label", line)], [app.title()])
        self.assertNotIn(complaint, app.log())

    def test_report_a_problem_says_what_no_program_opened_where_it_was_asked(self):
        # The test's session has no file manager and no program for a folder
        # or a mail link: neither part of the report is taken.
        app = self.start()
        folder = os.path.join(app.home, ".local/state/Vestrami/CrashReports")
        line = ("No file manager opened the crash reports in ~/.local/state/Vestrami/CrashReports"
                ", and no program opened the link mailto:support@placeholder.invalid")
        app.click(app.find("menu bar", "Help"))
        app.click(app.find("menu item", "Report a Problem…"))
        app.wait_for_text(line, timeout=20)
        self.assertTrue(os.path.isdir(folder), "the folder is made, so it can be shown")
        app.park_pointer()
        app.screenshot("report-a-problem-not-opened")
        # Read whole, in the smallest window too.
        app.resize(940, 620)
        app.refresh()
        app.screenshot("report-a-problem-not-opened-small")
        app.resize(1160, 780)
        app.click(app.find("push button", "Dismiss"))
        app.wait_for(lambda: not app.exists("label", line), what="the line dismissed")

        # From the settings window, the line shows there.
        app.key("ctrl+comma")
        app.click(app.find("page tab", "About"))
        app.click(app.find("push button", "Report a Problem…"))
        app.wait_for_text(line, timeout=20)
        self.assertEqual([self._window_of(node) for node in app.all("label", line)], ["Corvalinth Settings"])
        app.park_pointer()
        app.screenshot_screen("settings-report-a-problem-not-opened")
        x, y, width, height = app.box(app.find("label", line))
        self.assertLessEqual(x + width, 460, "the line is read whole inside the window")
        app.click(app.find("push button", "Dismiss"))
        app.wait_for(lambda: not app.exists("label", line), what="the line dismissed")

    def test_about_shows_in_both_looks_and_escape_closes_it_and_the_settings_window(self):
        for look in ("light", "dark"):
            app = self.start(appearance=look)
            # Escape closes it wherever the window's focus was: nowhere, or
            # in the search field, which takes Escape for itself.
            for focus in (None, "ctrl+f"):
                if focus:
                    app.key(focus)
                app.click(app.find("menu bar", "Help"))
                app.click(app.find("menu item", "About Corvalinth"))
                app.find("dialog", "About Corvalinth")
                app.find("heading", "Corvalinth")
                app.find("push button", "Close")
                if not focus:
                    app.park_pointer()
                    app.screenshot(f"about-{look}")
                app.key("Escape")
                app.wait_for(lambda: not app.exists("dialog", "About Corvalinth"),
                             what=f"About closed by Escape (focus: {focus})")
            # Its Close button closes it too.
            app.click(app.find("menu bar", "Help"))
            app.click(app.find("menu item", "About Corvalinth"))
            app.click(app.find("push button", "Close"))
            app.wait_for(lambda: not app.exists("dialog", "About Corvalinth"), what="About closed by Close")
            if look == "light":
                app.stop()

        # The settings window closes on Escape wherever its focus is: as it
        # opens, on a page tab, and after a combo box's list was closed.
        for step in ("opened", "tab", "combo box"):
            app.key("ctrl+comma")
            settings = app.window_named("Corvalinth Settings")
            if step == "tab":
                app.click(app.find("page tab", "About"))
                app.click(app.find("page tab", "General"))
            elif step == "combo box":
                app.click(app.find("combo box", "Storage Map depth: 2 \u2014 nested"))
                app.key("Escape", window=settings)
                app.wait_for(lambda: app.exists("radio button", "Whole disk"), what="the list closed")
            app.key("Escape", window=settings)
            app.wait_for(lambda: not app.exists("radio button", "Whole disk"), what=f"the settings closed ({step})")

    def test_folder_on_the_command_line_is_scanned(self):
        probe = self.start()
        projects = probe.projects
        home = probe.home
        probe.key("ctrl+q")
        self.assertEqual(probe.wait_exit(10), 0)
        app = self.start(args=["not-a-folder", projects], home=home)
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map of the folder")
        app.wait_for_subtitle(lambda text: MAP_SUBTITLE.match(text) is not None, what="the folder's totals")
        # 5,040,000 bytes of file content: the map measures a few MB, not the home folder.
        self.assertTrue(app.subtitle().startswith("5."), app.subtitle())

    def test_a_later_start_hands_its_folder_to_the_running_window(self):
        app = self.start()
        # As the file manager's "Open With" does: a second start naming the
        # folder, here relative to the home folder it runs in.
        later = subprocess.run([program_path(), "not-a-folder", os.path.relpath(app.projects, app.home)],
                               cwd=app.home, env=app.env, capture_output=True, timeout=30)
        self.assertEqual(later.returncode, 0, later.stdout + later.stderr)
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map of the handed-over folder")
        app.wait_for_subtitle(lambda text: MAP_SUBTITLE.match(text) is not None, what="the folder's totals")
        self.assertTrue(app.subtitle().startswith("5."), app.subtitle())
        # Started again with nothing to open, it only brings the window back.
        again = subprocess.run([program_path()], cwd=app.home, env=app.env, capture_output=True, timeout=30)
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertTrue(app.is_running())

    def test_whole_disk_setting_makes_ctrl_r_measure_the_whole_disk(self):
        app = self.start()
        app.key("ctrl+comma")
        home_choice = app.find("radio button", "Home folder")
        self.assertTrue(app.is_checked(home_choice))
        self.assertFalse(app.is_checked(app.find("radio button", "Whole disk")))
        app.find("combo box", "Storage Map depth: 2 \u2014 nested")
        app.find("combo box", "Compare files of at least: 10 MB")
        self.assertTrue(app.is_checked(app.find("check box", "Pre-select safe developer caches")))
        app.screenshot_screen("settings-general")
        # The registered defaults are read, never written.
        stored = app.settings_text()
        for key in ("mapDepth", "duplicateMinimumSize", "preselectSafeJunk", "scanWholeDiskByDefault"):
            self.assertNotIn(key, stored)

        app.click(app.find("radio button", "Whole disk"))
        app.wait_for(lambda: "scanWholeDiskByDefault=true" in app.settings_text(),
                     what="the setting stored")
        app.key("Escape", window=app.window_named("Corvalinth Settings"))
        app.wait_for(lambda: not app.exists("radio button", "Whole disk"), what="the settings closed")
        app.refresh()
        app.key("ctrl+1")
        app.key("ctrl+r")
        # A warm disk may be measured before the first look: then the
        # finished map of "/" shows instead of the running count.
        def counting_or_done():
            labels = app.names("label")
            counting = any(name.startswith("Measuring \u00b7 ") and name.endswith(" files") for name in labels)
            return counting or app.exists("canvas", "Storage map of /")
        app.wait_for(counting_or_done, what="the sidebar's file count or the measured disk")
        app.screenshot("scanning-whole-disk")
        if app.subtitle(timeout=0) == "Measuring the whole disk\u2026":
            app.key("ctrl+period")
            app.wait_for(lambda: app.subtitle(timeout=0) != "Measuring the whole disk\u2026", what="the scan stopped")

    def test_quit_and_closing_the_window_end_the_program(self):
        app = self.start()
        app.key("ctrl+q")
        self.assertEqual(app.wait_exit(10), 0)

        # Closing the main window ends the program, even with the settings open.
        second = self.start()
        second.key("ctrl+comma")
        second.find("radio button", "Home folder")
        second.close_window()
        self.assertEqual(second.wait_exit(10), 0)

    def test_collapsed_sidebar_shows_the_rail(self):
        app = self.start()
        app.click(app.find("push button", "Hide Sidebar"))
        app.wait_for(lambda: not app.all("list item"), what="the sidebar hidden")
        rail = [button.name for button in app.all("push button") if button.name in PANES]
        self.assertEqual(rail, PANES)
        app.click(app.find("push button", "Duplicates"))
        app.wait_for(lambda: app.title() == "Duplicates")
        app.screenshot("rail")
        app.click(app.find("push button", "Show Sidebar"))
        app.wait_for(lambda: app.names("list item") == SIDEBAR, what="the sidebar back")


if __name__ == "__main__":
    main()
