"""Duplicates on a home whose copies are program code or share their data
through hard links, none of them in a program's folder: "Select All but
Keepers" ticks none of them, the rows say why, the figures count only what
moving frees, and a real move's receipt claims only the bytes it freed."""

import os
import shutil
import subprocess
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home

SHARED = "shares its data with another file, so moving it frees nothing"
HELD_BACK = ", program code, not selected automatically"


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


def elf(size):
    """An ELF header (magic, 64-bit, little-endian, version 1), then noise."""
    return b"\x7fELF\x02\x01\x01" + os.urandom(size - 7)


def code_and_links_home(outside):
    """Two download folders sharing a Windows library and a Linux program
    without an extension; a report whose second name lies outside the home
    (a backup made with hard links, on the same disk) with a plain copy in
    Documents; a scan whose second name lies in ~/Backup, with a plain copy."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-code-links-")
    make_home(home)
    library, program = os.urandom(1_500_000), elf(1_200_000)
    for game in ("game-a", "game-b"):
        write(os.path.join(home, "Downloads", game, "d3dcompiler_47.dll"), library)
        write(os.path.join(home, "Downloads", game, "runner"), program)

    report = os.urandom(5_000_000)
    write(os.path.join(home, "Photos/2023/trip/report.bin"), report)
    os.makedirs(os.path.join(outside, "2023-12"))
    os.link(os.path.join(home, "Photos/2023/trip/report.bin"), os.path.join(outside, "2023-12/report.bin"))
    write(os.path.join(home, "Documents/report.bin"), report)

    scan = os.urandom(3_000_000)
    write(os.path.join(home, "Pictures/scan.bin"), scan)
    os.makedirs(os.path.join(home, "Backup/2023-12"))
    os.link(os.path.join(home, "Pictures/scan.bin"), os.path.join(home, "Backup/2023-12/scan.bin"))
    write(os.path.join(home, "Documents/scan.bin"), scan)
    return home


def trash_list(home):
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"))
    return subprocess.run(["trash-list"], capture_output=True, text=True, env=env).stdout


class CodeAndLinksTest(ProgramTest):
    def check_boxes(self, app):
        # The rows the list has made: the last one lies below the view's foot
        # while the list shows its top.
        return [n for n in app.all("check box", showing=False) if n.name.startswith("Select ")]

    def ticked(self, app):
        return sorted(n.name for n in self.check_boxes(app) if app.is_checked(n))

    def test_program_code_and_linked_copies_are_never_ticked_and_free_only_what_they_free(self):
        outside = tempfile.mkdtemp(prefix="corvalinth-e2e-backup-")
        self.addCleanup(shutil.rmtree, outside, True)
        home = code_and_links_home(outside)
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app)) == 8, timeout=30, what="four groups of two copies")

        # Program code: held back with its reason, by name and by content.
        names = [n.name for n in self.check_boxes(app)]
        code = [n for n in names if n.endswith(HELD_BACK)]
        self.assertEqual(len(code), 4, names)
        self.assertEqual(sorted(n.split(" in ")[0] for n in code),
                         ["Select d3dcompiler_47.dll"] * 2 + ["Select runner"] * 2)
        self.assertEqual(len(app.all("label", "PROGRAM CODE")), 2)
        # Linked copies: the row says why, and each is the copy kept.
        app.wait_for(lambda: len(app.all("label", SHARED)) == 2, what="both linked copies saying why")
        linked = [n for n in names if n.endswith(", shares its data with another file")]
        self.assertEqual(len(linked), 2, names)
        self.assertTrue(all(", suggested keeper," in n for n in linked), linked)
        # What can be freed: a plain copy of each linked group; the code is held back.
        app.find("label", "8.0 MB ready to free")
        app.find("label", "Can be freed, 8.0 MB")  # the sidebar's disk bar
        header = "+ 2.7 MB held back \u00b7 4 groups \u00b7 "
        self.assertTrue([n for n in app.all("label") if n.name.startswith(header)],
                        "the header line counts the program code as held back")
        # The list opens at its top: the held-back notice above the groups shows whole.
        notice = app.find("label", "2 groups left out of Select All but Keepers")
        _, bar_y, _, bar_height = app.box(app.find("push button", "Select All but Keepers"))
        self.assertGreater(app.box(notice)[1], bar_y + bar_height + 20, "the notice starts below the pane header")
        app.screenshot("duplicates-code-and-links")

        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: len(self.ticked(app)) == 2, what="the plain copies ticked")
        self.assertEqual(self.ticked(app), ["Select report.bin in Documents", "Select scan.bin in Documents"])
        app.find("label", "8.0 MB selected")
        app.screenshot("duplicates-code-and-links-ticked")

        # A linked copy ticked by hand adds nothing; moving it frees nothing.
        app.click(app.find("push button", "Deselect"))
        app.wait_for(lambda: not self.ticked(app), what="nothing ticked")
        report = next(n for n in linked if n.startswith("Select report.bin in trip"))
        for name in (report, "Select scan.bin in Documents"):
            app.click(app.find("check box", name))
            app.wait_for(lambda: app.is_checked(app.find("check box", name)), what=f"{name} ticked")
        app.find("label", "3.0 MB selected")
        app.click(app.find("push button", "Move to Trash"))
        app.wait_for(lambda: len(app.all("push button", "Move to Trash")) >= 2, what="the confirmation")
        app.click(app.all("push button", "Move to Trash")[-1])

        app.wait_for(lambda: len([n for n in app.all("label") if n.description == "Moved to the Trash"]) == 2,
                     timeout=20, what="the receipt naming both copies")
        app.find("label", "Moved to Trash: 2 duplicates \u00b7 3.0 MB")
        app.screenshot("duplicates-code-and-links-receipt")
        listed = trash_list(home)
        self.assertIn(os.path.join(home, "Photos/2023/trip/report.bin"), listed)
        self.assertIn(os.path.join(home, "Documents/scan.bin"), listed)
        # The report's data is still on disk under its other name.
        self.assertEqual(os.stat(os.path.join(outside, "2023-12/report.bin")).st_size, 5_000_000)
        for place in ("Documents/report.bin", "Pictures/scan.bin", "Backup/2023-12/scan.bin",
                      "Downloads/game-a/d3dcompiler_47.dll", "Downloads/game-b/runner"):
            self.assertTrue(os.path.exists(os.path.join(home, place)), place)


if __name__ == "__main__":
    main()
