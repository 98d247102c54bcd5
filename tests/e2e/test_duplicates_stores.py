"""Duplicates on a home whose live copies lie in stores and in other
programs' data, each with a backup copy in ~/Backups: a VirtualBox disk, a
qcow2 disk, Thunderbird's mbox, a message in a maildir, Firefox's history
(a database), Zotero's library database, a Claws Mail message in its MH
folder, a KeePass database and a recipes database in Documents, and a
game's save in its own dot-folder; and a plain pair of the user's own
copies. "Select All but Keepers" ticks only the plain pair; every other
group is held back whole and says why."""

import os
import shutil
import sqlite3
import struct
import subprocess
import tempfile
import time

from corvalinth_e2e import WINDOW_SIZES, ProgramTest, main, make_home

MB = 1_000_000
STORE = ", part of a store, not selected automatically"
APP_DATA = ", app data, not selected automatically"
STORE_SENTENCE_END = "a mail sync may then delete a moved message on the server too. Not selected automatically."


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


def vdi(size):
    """A VirtualBox disk image: its banner, then its signature at 0x40."""
    head = b"<<< Oracle VM VirtualBox Disk Image >>>\n".ljust(0x40, b"\0") + struct.pack("<I", 0xBEDA107F)
    return head + os.urandom(size - len(head))


def mbox(size):
    head = (b"From - Mon Jan 01 10:00:00 2024\nX-Mozilla-Status: 0001\nSubject: hello\n\n"
            b"A message long enough to be read as one, with a line or two of text.\n")
    return head + os.urandom(size - len(head))


def message(size):
    head = b"Return-Path: <ann@example.org>\nSubject: the plans\nContent-Type: application/pdf\n\n"
    return head + os.urandom(size - len(head))


def database(path, rows):
    """An SQLite database written by SQLite itself, of about 1.2 MB."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE items (id INTEGER PRIMARY KEY, title TEXT, data BLOB)")
    for i in range(rows):
        db.execute("INSERT INTO items (title, data) VALUES (?, ?)", (f"item {i}", os.urandom(40_000)))
    db.commit()
    db.close()


def stores_home():
    """Each live copy where its program keeps it, its backup in ~/Backups."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-stores-")
    make_home(home)
    backups = os.path.join(home, "Backups")

    def pair(live, backup, content):
        write(os.path.join(home, live), content)
        write(os.path.join(backups, backup), content)

    write(os.path.join(home, "VirtualBox VMs/Win10/Win10.vbox"), b"<?xml version=\"1.0\"?>\n<VirtualBox/>\n")
    pair("VirtualBox VMs/Win10/Win10.vdi", "vm/Win10.vdi", vdi(3 * MB))
    pair("vms/debian.qcow2", "vms/debian.qcow2", b"QFI\xfb\0\0\0\3" + os.urandom(int(2.5 * MB)))
    pair(".thunderbird/x1y2.default-release/Mail/Local Folders/Inbox", "mail/Inbox", mbox(2 * MB))
    for folder in ("Maildir", "Maildir/.Archive"):
        for sub in ("cur", "new", "tmp"):
            os.makedirs(os.path.join(home, folder, sub), exist_ok=True)
    pair("Maildir/.Archive/cur/1700000000.M1P1.host:2,S", "mail/plans.eml", message(int(1.5 * MB)))
    database(os.path.join(home, ".mozilla/firefox/x1y2.default-release/places.sqlite"), 30)
    os.makedirs(os.path.join(backups, "firefox"))
    shutil.copy2(os.path.join(home, ".mozilla/firefox/x1y2.default-release/places.sqlite"),
                 os.path.join(backups, "firefox/places.sqlite"))
    # As reported: Zotero's live library and a Claws Mail message in its MH
    # folder, each with a backup made by cp -a.
    database(os.path.join(home, "Zotero/zotero.sqlite"), 32)
    shutil.copy2(os.path.join(home, "Zotero/zotero.sqlite"), os.path.join(backups, "zotero.sqlite"))
    write(os.path.join(home, "Mail/archive/.claws_mark"), os.urandom(300))
    write(os.path.join(home, "Mail/archive/.claws_cache"), os.urandom(900))
    pair("Mail/archive/3", "Mail/archive/3", message(int(1.4 * MB)))
    # Not named in the report: a database of the user's own in Documents.
    database(os.path.join(home, "Documents/recipes.db"), 34)
    shutil.copy2(os.path.join(home, "Documents/recipes.db"), os.path.join(backups, "recipes.db"))
    # Forms the fault did not name: a KeePass database by its name, in the
    # user's own Documents; a game's save in its own dot-folder.
    pair("Documents/Passwords.kdbx", "keys/Passwords.kdbx", os.urandom(int(1.1 * MB)))
    pair(".factorio/saves/base.zip", "games/base.zip", os.urandom(int(1.3 * MB)))

    # The user's own pair, which is theirs to give back.
    pair("Documents/report.bin", "report.bin", os.urandom(int(1.7 * MB)))
    return home


class StoresTest(ProgramTest):
    def rows(self, app):
        """Every copy's check box name and whether it is ticked, and the
        sentence of every badge, gathered while the list is wheeled from
        its top to its foot (it makes only the rows near the view); the list
        is back at its top afterwards."""
        boxes, sentences = {}, {}
        x, y = app.centre(app.find("push button", "Select All but Keepers"))
        y += 200  # over the groups
        for _ in range(18):
            for n in app.all("check box", showing=False):
                if n.name.startswith("Select "):
                    boxes[n.name] = app.is_checked(n)
            for n in app.all("label", showing=False):
                if n.name in ("PART OF A STORE", "APP DATA"):
                    sentences.setdefault(n.name, set()).add(n.description)
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "3", "5"], check=True)
            time.sleep(0.3)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "60", "4"], check=True)
        app.park_pointer()
        return boxes, sentences

    def compare(self, look, size):
        home = self.own_home(stores_home())
        app = self.start(home=home, appearance=look, width=size[0], height=size[1])
        app.compare_home_from_one_mb()
        app.wait_for(lambda: [n for n in app.all("label") if "11 groups \u00b7 " in n.name], timeout=30,
                     what="eleven groups")
        return app

    def test_only_the_plain_pair_is_ticked_and_held_back_groups_say_why(self):
        app = self.compare("light", WINDOW_SIZES[0])
        boxes, sentences = self.rows(app)
        names = sorted(boxes)
        self.assertEqual(len(names), 22, names)
        stores = sorted(n.split(" in ")[0] for n in names if n.endswith(STORE))
        self.assertEqual(stores, sorted(f"Select {name}" for name in (
            "Win10.vdi", "Win10.vdi", "debian.qcow2", "debian.qcow2", "Inbox", "Inbox",
            "1700000000.M1P1.host:2,S", "plans.eml", "Passwords.kdbx", "Passwords.kdbx",
            "places.sqlite", "places.sqlite", "zotero.sqlite", "zotero.sqlite", "3", "3",
            "recipes.db", "recipes.db")), names)
        app_data = sorted(n.split(" in ")[0] for n in names if n.endswith(APP_DATA))
        self.assertEqual(app_data, ["Select base.zip"] * 2, names)
        plain = [n for n in names if n.startswith("Select report.bin in ")]
        self.assertEqual(len(plain), 2, names)
        self.assertTrue(all("not selected automatically" not in n for n in plain), plain)

        # Each held-back group shows its badge, with its sentence as the badge's description.
        self.assertEqual(len(sentences.get("PART OF A STORE", ())), 1, sentences)
        self.assertTrue(next(iter(sentences["PART OF A STORE"])).endswith(STORE_SENTENCE_END), sentences)
        self.assertEqual(len(sentences.get("APP DATA", ())), 1, sentences)
        app.find("label", "10 groups left out of Select All but Keepers")
        app.screenshot("duplicates-stores")

        # The sentence as the person reads it, over the first store's badge.
        x, y = app.centre(app.find("label", "PART OF A STORE"))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(1.0)
        app.screenshot("duplicates-stores-sentence")

        app.click(app.find("push button", "Select All but Keepers"))
        app.find("label", "1.7 MB selected")
        boxes, _ = self.rows(app)
        ticked = [n for n, on in boxes.items() if on]
        self.assertEqual(len(ticked), 1, ticked)
        self.assertTrue(ticked[0].startswith("Select report.bin in "), ticked)
        app.find("label", "1.7 MB ready to free")
        app.screenshot("duplicates-stores-ticked")
        # Further down: the Claws Mail message and the databases.
        self.wheel_to(app, "~/Mail/archive/3")
        app.screenshot("duplicates-stores-middle")
        self.wheel(app, 40)
        app.wait_for(lambda: app.exists("label", "APP DATA"), what="the app-data groups")
        app.screenshot("duplicates-stores-foot")

    def wheel_to(self, app, label):
        """Wheels the list down a little at a time until `label` shows in
        the upper part of the view."""
        _, bar_y, _, bar_height = app.box(app.find("push button", "Select All but Keepers"))
        top = bar_y + bar_height

        def in_view():
            return any(top < app.box(n)[1] < top + 360 for n in app.all("label", label))

        for _ in range(30):
            if in_view():
                return
            self.wheel(app, 1)
            time.sleep(0.3)
        self.assertTrue(in_view(), f"{label} in view")

    def wheel(self, app, clicks):
        """Wheels the list down (clicks > 0) or up."""
        x, y = app.centre(app.find("push button", "Select All but Keepers"))
        button = "5" if clicks > 0 else "4"
        subprocess.run(["xdotool", "mousemove", str(x), str(y + 200), "click", "--repeat", str(abs(clicks)), button],
                       check=True)
        app.park_pointer()

    def test_dark(self):
        # The dark look at the smallest window.
        app = self.compare("dark", WINDOW_SIZES[1])
        x, y = app.centre(app.find("label", "PART OF A STORE"))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(1.0)
        app.screenshot("duplicates-stores-dark-sentence")
        app.click(app.find("push button", "Select All but Keepers"))
        app.find("label", "1.7 MB selected")
        app.park_pointer()
        app.screenshot("duplicates-stores-dark")
        # The groups further down: the Claws Mail message, the databases,
        # the other stores and the app data.
        self.wheel_to(app, "~/Mail/archive/3")
        app.screenshot("duplicates-stores-dark-middle")
        self.wheel(app, 40)
        app.wait_for(lambda: app.exists("label", "APP DATA"), what="the app-data groups")
        app.screenshot("duplicates-stores-dark-foot")


if __name__ == "__main__":
    main()
