"""One home holding, each in a form the other tests do not start from, every
kind of copy that is not the user's to give back: a program unpacked into a
folder of its own and started through a wrapper from its entry's working
folder, a Steam library on a folder of the user's choosing, a Wine prefix
under its own name, a copy whose data keeps a second name in a snapshot
folder, and (as root) another user's copy. "Select All but Keepers" ticks
only the plain copies, and the figures count only what moving them frees."""

import os
import tempfile
import unittest

from corvalinth_e2e import ProgramTest, main, make_home

MB = 1_000_000


def write(path, content, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)
    if mode is not None:
        os.chmod(path, mode)


def unused_uid():
    import pwd
    uid = 43100
    while True:
        try:
            pwd.getpwuid(uid)
        except KeyError:
            return uid
        uid += 1


def mixed_home():
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-whose-")
    make_home(home)
    docs = os.path.join(home, "Documents")

    # An unpacked viewer, its entry starting it through a wrapper not known
    # by name, from the entry's working folder.
    viewer = os.path.join(home, "Tools/viewer")
    write(os.path.join(viewer, "viewer"), b"#!/bin/sh\nexit 0\n", 0o755)
    write(os.path.join(home, ".local/bin/vglrun"), b'#!/bin/sh\nexec "$@"\n', 0o755)
    write(os.path.join(home, ".local/share/applications/viewer.desktop"),
          ("[Desktop Entry]\nType=Application\nName=Viewer\nExec=vglrun -d :0 ./viewer %%U\nPath=%s\n"
           % viewer).encode())
    theme = os.urandom(1_200_000)
    write(os.path.join(viewer, "assets/theme.pak"), theme)
    write(os.path.join(docs, "theme.pak"), theme)

    # A Steam library in a folder the user named, listed by no Steam install.
    library = os.path.join(home, "Stuff/GameDrive")
    write(os.path.join(library, "steamapps/appmanifest_620.acf"), b'"AppState"\n{\n}\n')
    levels = os.urandom(1_300_000)
    write(os.path.join(library, "steamapps/common/Portals/levels.vpk"), levels)
    write(os.path.join(docs, "levels.vpk"), levels)

    # A Wine prefix under a name of its own.
    prefix = os.path.join(home, ".local/share/wineprefixes/office")
    os.makedirs(os.path.join(prefix, "drive_c/windows"))
    template = os.urandom(1_400_000)
    write(os.path.join(prefix, "drive_c/Program Files/Writer/normal.dot"), template)
    write(os.path.join(docs, "normal.dot"), template)

    # Music with a second name in a snapshot folder of the user's (made with
    # hard links; a hidden one directly in the home would be a snapshot
    # tool's, which holds the group back whole), and a plain copy.
    album = os.urandom(3 * MB)
    write(os.path.join(home, "Music/album.flac"), album)
    os.makedirs(os.path.join(home, "Snapshots/2026-12"))
    os.link(os.path.join(home, "Music/album.flac"), os.path.join(home, "Snapshots/2026-12/album.flac"))
    write(os.path.join(docs, "album.flac"), album)

    # A plain pair, which is the user's to give back.
    notes = os.urandom(2 * MB)
    write(os.path.join(home, "Desktop/notes.bin"), notes)
    write(os.path.join(docs, "notes.bin"), notes)
    return home


class WhoseFilesTest(ProgramTest):
    def check_boxes(self, app):
        return [n for n in app.all("check box", showing=False) if n.name.startswith("Select ")]

    def ticked(self, app):
        return sorted(n.name for n in self.check_boxes(app) if app.is_checked(n))

    def run_home(self, home, boxes):
        path = os.path.join(home, ".local/bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        app = self.start(home=home, environment={"PATH": path})
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app)) == boxes, timeout=30, what=f"{boxes} copies")
        names = [n.name for n in self.check_boxes(app)]
        for held in ("theme.pak", "levels.vpk", "normal.dot"):
            rows = [n for n in names if n.startswith(f"Select {held} in ")]
            self.assertEqual(len(rows), 2, names)
            self.assertTrue(all("not selected automatically" in n for n in rows), rows)
        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: len(self.ticked(app)) >= 2, what="the plain copies ticked")
        return app

    def test_only_plain_copies_are_ticked_and_counted(self):
        home = self.own_home(mixed_home())
        app = self.run_home(home, 10)
        ticked = [n.split(",")[0] for n in self.ticked(app)]
        self.assertEqual(len(ticked), 2, ticked)
        self.assertIn("Select album.flac in Documents", ticked)
        self.assertTrue([n for n in ticked if n.startswith("Select notes.bin in ")], ticked)
        # 3 MB of music and 2 MB of notes: the linked copy and the held-back
        # groups add nothing.
        app.find("label", "5.0 MB selected")
        app.find("label", "5.0 MB ready to free")
        app.park_pointer()
        app.screenshot("whose-files-ticked")

    @unittest.skipUnless(os.geteuid() == 0, "needs root to give a file to another user")
    def test_another_users_copy_is_never_ticked(self):
        home = self.own_home(mixed_home())
        other = unused_uid()
        ledger = os.urandom(1_500_000)
        write(os.path.join(home, "Documents/ledger.bin"), ledger)
        write(os.path.join(home, "Shared/ben/ledger.bin"), ledger)
        for place in ("Shared/ben", "Shared/ben/ledger.bin"):
            os.chown(os.path.join(home, place), other, other)
        app = self.run_home(home, 12)
        ticked = self.ticked(app)
        self.assertNotIn("Select ledger.bin in ben", [n.split(",")[0] for n in ticked])
        self.assertTrue(all(n.split(",")[0].split(" in ")[0] in ("Select album.flac", "Select notes.bin",
                                                                  "Select ledger.bin") for n in ticked), ticked)


if __name__ == "__main__":
    main()
