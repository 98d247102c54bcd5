"""The storage map end to end: after a scan its tiles are read through the
accessibility tree, and a click pins a tile and names it in the inspector."""

import os
import re
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home

TILE_NAME = re.compile(r"^(?P<name>.+), (?P<kind>folder|file|[a-z ]+), (?P<size>[\d.,]+ [KMGT]?B), (?P<share>\d+) percent of (?P<root>.+)$")


class StorageMapTest(ProgramTest):
    def test_tiles_are_read_over_the_accessibility_bus_and_a_click_pins_one(self):
        app = self.start(args=[])
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the storage map after the scan")
        # At depth 1 every tile is a top-level item, so a click at a tile's
        # centre lands on that item and not on one inside it.
        app.click(app.find("push button", "1"))
        tiles = [node for node in app.all("push button") if TILE_NAME.match(node.name or "")]
        self.assertTrue(tiles, "no map tiles on the accessibility tree:\n" + app.describe())
        self.assertLessEqual(len(tiles), 25)
        projects = [node for node in tiles if node.name.startswith("Projects, folder, ")]
        self.assertEqual(len(projects), 1, [t.name for t in tiles])
        app.click(projects[0])
        app.wait_for_text("Projects", role="heading", timeout=10)
        app.screenshot("storage-map-pinned")

    def _preview(self, app, node, name, shot=None):
        """A right click on `node`, then the menu's Preview: the window's
        preview of `name` opens, and its Close closes it."""
        app.click(node, button=3)
        app.click(app.find("menu item", "Preview"))
        app.find("dialog", name)
        app.find("push button", "Close")
        if shot:
            app.park_pointer()
            app.screenshot(shot)
        app.click(app.find("push button", "Close"))
        app.wait_for(lambda: not app.exists("dialog", name), what="the preview closed")

    def test_preview_opens_from_a_tile_and_from_every_other_place_that_offers_it(self):
        home = self.own_home(tempfile.mkdtemp(prefix="corvalinth-e2e-"))
        photos = os.path.join(make_home(home), "photos")
        app = self.start(args=[photos], home=home)
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map of the photos")
        tile = lambda: [node for node in app.all("push button") if (node.name or "").startswith("photos-0.bin, ")]
        app.wait_for(tile, what="the tile of photos-0.bin")
        self._preview(app, tile()[0], "photos-0.bin", shot="storage-map-tile-preview")

        # The map's list of the largest files.
        app.click(app.find("push button", "List"))
        row = lambda: [node for node in app.all("list item") if (node.name or "").startswith("2. photos-1.bin")]
        app.wait_for(row, what="the list's row of photos-1.bin")
        self._preview(app, row()[0], "photos-1.bin")
        app.click(app.find("push button", "Map"))

        # The Search pane's hits, and the toolbar search's popover.
        app.key("ctrl+4")
        app.wait_for(lambda: app.title() == "Search")
        app.type("photos-2")
        hit = lambda: [node for node in app.all("list item") if (node.name or "").startswith("photos-2.bin, ")]
        app.wait_for(hit, timeout=15, what="the hit of photos-2.bin")
        self._preview(app, hit()[0], "photos-2.bin")

        # The overview's biggest items, and the toolbar search's popover,
        # whose hits are buttons: the right click only asks for the menu, it
        # neither opens the hit on the map nor shows it in the file manager.
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        self._preview(app, app.find("push button", "photos-1.bin, 303 KB"), "photos-1.bin")
        app.key("ctrl+f")
        app.type("photos-0")
        self._preview(app, app.find("push button", "photos-0.bin", timeout=15), "photos-0.bin")
        self.assertEqual(app.title(), "Overview")
        self.assertFalse([name for name in app.names("label") if name.startswith("No file manager opened")])

if __name__ == "__main__":
    main()
