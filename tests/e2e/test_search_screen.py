"""The search screen end to end: after a scan, typing a name lists the file,
and choosing it opens the storage map; with no scan the home folder search
answers."""

import os

from corvalinth_e2e import ProgramTest, main


class SearchScreenTest(ProgramTest):
    def test_a_name_typed_after_a_scan_is_listed_and_opens_the_map(self):
        app = self.start()
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the storage map after the scan")
        app.key("ctrl+4")
        app.wait_for(lambda: app.title() == "Search")
        app.wait_for(lambda: any(n.name.startswith("video-0.bin, ") for n in app.all("list item")), timeout=15,
                     what="the largest files of the scan")
        app.screenshot("search-largest")
        app.type("photos-1")
        app.wait_for(lambda: len([n for n in app.all("list item") if n.name.startswith("photos-1.bin, ")]) == 1,
                     timeout=15, what="the typed file among the hits")
        app.wait_for(lambda: any((n.name or "").startswith("1 match \u00b7 ") for n in app.all("label")), timeout=10,
                     what="the status line counting one match")
        app.screenshot("search-results")
        app.click([n for n in app.all("list item") if n.name.startswith("photos-1")][0])
        app.wait_for(lambda: app.title() == "Storage Map", timeout=10, what="the map showing the hit")

    def test_a_hit_whose_name_is_not_utf8_opens_the_map_pinned_on_it(self):
        app = self.start()
        # Latin-1 bytes: shown with a replacement character, acted on by its bytes.
        name = b"caf\xe9-quokka-menu.pdf"
        with open(os.path.join(os.fsencode(app.home), b"Projects", b"notes", name), "wb") as f:
            f.write(b"\x5a" * 60_000)
        shown = name.decode("utf-8", "replace")
        app.key("ctrl+r")
        app.wait_for(lambda: app.title() == "Storage Map", timeout=30, what="the storage map after the scan")
        app.key("ctrl+4")
        app.wait_for(lambda: app.title() == "Search")
        app.type("quokka")
        app.wait_for(lambda: any(n.name.startswith(shown + ", ") for n in app.all("list item")), timeout=15,
                     what="the hit among the results")
        app.click([n for n in app.all("list item") if n.name.startswith(shown + ", ")][0])
        app.wait_for(lambda: app.title() == "Storage Map", timeout=10, what="the map showing the hit")
        app.find("push button", "Unpin")
        self.assertTrue(any(tile.name.startswith(shown + ", ") for tile in app.all("push button")),
                        "the hit's tile is on the map")
        app.screenshot("search-latin1-hit-pinned-on-map")

    def test_without_a_scan_the_home_folder_search_answers(self):
        app = self.start()
        app.key("ctrl+4")
        app.wait_for(lambda: app.title() == "Search")
        app.type("notes-2")
        app.wait_for(lambda: any(n.name.startswith("notes-2.bin") for n in app.all("list item")), timeout=20,
                     what="the home folder search's hit")
        app.wait_for(lambda: any("via home folder search" in (n.name or "") for n in app.all("label")), timeout=10,
                     what="the status line naming the home folder search")


if __name__ == "__main__":
    main()
