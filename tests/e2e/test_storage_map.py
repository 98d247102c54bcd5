"""The storage map end to end: after a scan its tiles are read through the
accessibility tree, and a click pins a tile and names it in the inspector."""

import re

from corvalinth_e2e import ProgramTest, main

TILE_NAME = re.compile(r"^(?P<name>.+), (?P<kind>folder|file|[a-z ]+), (?P<size>[\d.,]+ [KMGT]?B), (?P<share>\d+) percent of (?P<root>.+)$")


class StorageMapTest(ProgramTest):
    def test_tiles_are_read_over_the_accessibility_bus_and_a_click_pins_one(self):
        app = self.start(args=[])
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the storage map after the scan")
        tiles = [node for node in app.all("push button") if TILE_NAME.match(node.name or "")]
        self.assertTrue(tiles, "no map tiles on the accessibility tree:\n" + app.describe())
        self.assertLessEqual(len(tiles), 25)
        projects = [node for node in tiles if node.name.startswith("Projects, folder, ")]
        self.assertEqual(len(projects), 1, [t.name for t in tiles])
        app.click(projects[0])
        app.wait_for_text("Projects", role="label", timeout=10)
        app.screenshot("storage-map-pinned")


if __name__ == "__main__":
    main()
