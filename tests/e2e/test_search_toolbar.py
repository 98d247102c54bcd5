"""The toolbar's search field end to end: its popover lists what matches
after a scan and leads to the storage map with the hit pinned; without a
scan the home folder search answers."""

from corvalinth_e2e import ProgramTest, main


class ToolbarSearchTest(ProgramTest):
    def test_a_hit_of_the_scan_opens_pinned_on_the_map(self):
        app = self.start(appearance="light")
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the map after the scan")
        app.key("ctrl+1")
        app.wait_for(lambda: app.title() == "Overview")
        app.key("ctrl+f")
        app.type("notes-2")
        hit = app.find("push button", "notes-2.bin", timeout=15)
        self.assertTrue(app.exists("push button", "Open in Search"))
        self.assertEqual(app.title(), "Overview", "typing stays on the pane")
        app.screenshot("toolbar-search-popover-light")

        app.click(hit)
        app.wait_for(lambda: app.title() == "Storage Map", what="the storage map")
        # Drilled into the hit's folder, with an item pinned.
        app.find("push button", "Unpin")
        app.find("push button", "notes")
        self.assertTrue(any(tile.name.startswith("notes-2.bin, ") for tile in app.all("push button")))
        self.assertFalse(app.exists("push button", "Open in Search"), "the popover closed")
        app.screenshot("toolbar-search-pinned-on-map")

    def test_without_a_scan_the_home_folder_search_answers(self):
        app = self.start(appearance="dark")
        app.key("ctrl+f")
        app.type("photos-1")
        hit = app.find("push button", "photos-1.bin", timeout=20)
        self.assertEqual(hit.description, "Show in Folder")
        app.screenshot("toolbar-search-popover-dark")
        # Return leads to the Search pane, which closes the popover.
        app.key("Return")
        app.wait_for(lambda: app.title() == "Search", what="the Search pane")
        app.wait_for(lambda: not app.exists("push button", "Open in Search"), what="the popover closed")


if __name__ == "__main__":
    main()
