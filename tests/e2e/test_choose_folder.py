"""Scan › Choose Folder…: a chooser that lists folders only, goes into any
folder (one whose name is not UTF-8 too) and scans the folder shown, or the
row picked, with Scan; Cancel scans nothing. Shot in both looks."""

import os
import re

from corvalinth_e2e import ProgramTest, main

CHOOSER = "Choose a Folder to Scan"
TILE_NAME = re.compile(r"^(?P<name>.+), (?P<kind>folder|file|[a-z ]+), (?P<size>[\d.,]+ [KMGT]?B), "
                       r"(?P<share>\d+) percent of (?P<root>.+)$")


class ChooseFolderTest(ProgramTest):
    def _home_with_odd_folder(self, app):
        """~/Music/caf\\xe9 (not UTF-8) holding one file of 2.5 MB, and a text
        file beside Music that the chooser must not list."""
        odd = os.path.join(app.home.encode(), b"Music", b"caf\xe9")
        os.makedirs(odd)
        with open(os.path.join(odd, b"song.bin"), "wb") as f:
            f.write(b"\x5a" * 2_500_000)
        with open(os.path.join(app.home, "notes.txt"), "w") as f:
            f.write("not a folder\n")

    def _open_from_menu_bar(self, app):
        app.click(app.find("menu bar", "Scan"))
        app.click(app.find("menu item", "Choose Folder…"))
        window = app.window_named(CHOOSER)
        app.find("push button", "Scan")
        return window

    def _scanned_root(self, app):
        """The root the map's tiles are shares of, once a scan has ended."""
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map after the scan")
        app.click(app.find("push button", "1"))
        roots = set()

        def tiles_read():
            roots.clear()
            for node in app.all("push button"):
                match = TILE_NAME.match(node.name or "")
                if match:
                    roots.add(match.group("root"))
            return bool(roots)

        app.wait_for(tiles_read, what="the map's tiles")
        return roots

    def test_a_folder_entered_is_scanned_by_its_bytes_and_cancel_scans_nothing(self):
        app = self.start(appearance="light")
        self._home_with_odd_folder(app)

        # Folders only, from the home folder.
        window = self._open_from_menu_bar(app)
        app.find("label", "Folder ~")
        rows = app.names("list item")
        self.assertIn("Music", rows)
        self.assertIn("Projects", rows)
        self.assertNotIn("notes.txt", rows)
        self.assertFalse(app.exists("text", "File name"))
        app.find("label", "Chosen folder ~")

        # Into Music, then into the folder whose name is not UTF-8.
        app.double_click(app.find("list item", "Music"))
        app.find("label", "Folder ~/Music")
        app.double_click(app.find("list item", "caf\ufffd"))
        app.find("label", "Folder ~/Music/caf\ufffd")
        app.find("label", "No folders here.")
        app.find("label", "Chosen folder ~/Music/caf\ufffd")
        app.park_pointer()
        app.screenshot_screen("choose-folder-light")
        app.click(app.find("push button", "Scan"))
        app.wait_for(lambda: not app.exists("push button", "Scan"), what="the chooser closed")
        self.assertEqual(self._scanned_root(app), {"caf\ufffd"})
        app.wait_for_subtitle(lambda text: text.startswith("2.5"), what="the folder's 2.5 MB")

        # Cancel, after going somewhere: nothing is scanned.
        subtitle = app.subtitle()
        window = self._open_from_menu_bar(app)
        app.double_click(app.find("list item", "Projects"))
        app.find("label", "Folder ~/Projects")
        app.click(app.find("push button", "Cancel"))
        app.wait_for(lambda: not app.exists("push button", "Cancel"), what="the chooser closed")
        self.assertEqual(app.subtitle(), subtitle)
        self.assertEqual(self._scanned_root(app), {"caf\ufffd"})

        # Escape cancels too; Ctrl+O opens it again, at the home folder.
        app.key("ctrl+o")
        window = app.window_named(CHOOSER)
        app.find("label", "Folder ~")
        app.key("Escape", window=window)
        app.wait_for(lambda: not app.exists("push button", "Scan"), what="the chooser closed")
        self.assertEqual(app.subtitle(), subtitle)

    def test_a_row_picked_is_scanned_in_the_dark_look(self):
        app = self.start(appearance="dark")
        self._home_with_odd_folder(app)

        # From the toolbar's menu this time; a row picked is what Scan takes.
        app.click(app.find("push button", "Measure options"))
        app.click(app.find("menu item", "Choose Folder…"))
        app.window_named(CHOOSER)
        app.click(app.find("list item", "Projects"))
        app.find("label", "Chosen folder ~/Projects")
        app.park_pointer()
        app.screenshot_screen("choose-folder-dark")
        app.click(app.find("push button", "Scan"))
        app.wait_for(lambda: not app.exists("push button", "Scan"), what="the chooser closed")
        self.assertEqual(self._scanned_root(app), {"Projects"})
        app.wait_for_subtitle(lambda text: text.startswith("5."), what="the folder's 5 MB")


if __name__ == "__main__":
    main()
