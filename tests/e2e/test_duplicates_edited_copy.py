"""A duplicate copy edited in place after the comparison, with its length
and modification time put back (as `rsync --inplace --times` or `cp -p`
onto it leave it), is no longer a copy: confirming its removal leaves it on
disk, and the receipt says why."""

import os
import shutil
import subprocess
import tempfile

from corvalinth_e2e import ProgramTest, main, make_home

PLACES = ["Documents/report.pdf", "Desktop/report.pdf"]


def duplicates_home():
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-edited-")
    make_home(home)
    content = os.urandom(1_500_000)
    for place in PLACES:
        with open(os.path.join(home, place), "wb") as f:
            f.write(content)
    return home


def trash_list(home):
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"))
    return subprocess.run(["trash-list"], capture_output=True, text=True, env=env).stdout


def edit_in_place_keeping_length_and_time(path, reference):
    """Overwrites a few bytes inside the file (same inode, same length) and
    gives it back the times it had, through `touch -r`."""
    subprocess.run(["touch", "-r", path, reference], check=True)
    with open(path, "r+b") as f:
        f.seek(700_000)
        f.write(b"edited by hand")
    subprocess.run(["touch", "-r", reference, path], check=True)


class EditedCopyTest(ProgramTest):
    def check_boxes(self, app):
        return [n for n in app.all("check box") if n.name.startswith("Select ")]

    def test_a_copy_edited_in_place_after_comparing_is_not_moved(self):
        home = duplicates_home()
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app)) == 2, timeout=30, what="the group of two copies")
        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: sum(app.is_checked(n) for n in self.check_boxes(app)) == 1, what="the copy ticked")
        ticked = [n.name for n in self.check_boxes(app) if app.is_checked(n)][0]
        copy = next(p for p in PLACES if os.path.dirname(p) in ticked)

        # After the comparison the ticked copy is edited in place; length and
        # modification time are as they were when it was compared.
        path = os.path.join(home, copy)
        before = os.stat(path)
        edit_in_place_keeping_length_and_time(path, os.path.join(home, ".edit-times"))
        after = os.stat(path)
        self.assertEqual((after.st_ino, after.st_size, after.st_mtime_ns),
                         (before.st_ino, before.st_size, before.st_mtime_ns))

        app.click(app.find("push button", "Move to Trash"))
        app.wait_for(lambda: len(app.all("push button", "Move to Trash")) >= 2, what="the confirmation")
        app.click(app.all("push button", "Move to Trash")[-1])
        app.find("heading", "1 item could not be moved:", timeout=20)
        # Why it stayed is read out too, not only drawn.
        stayed = [n for n in app.all("label") if n.description == "Stayed where it was"]
        self.assertEqual(len(stayed), 1)
        self.assertTrue(stayed[0].name.startswith(os.path.basename(copy) + " \u2014 "), stayed[0].name)
        self.assertTrue([n for n in app.all("label") if n.name.startswith("Nothing was moved: ")],
                        "the receipt says nothing moved")
        app.screenshot("duplicates-edited-copy-receipt")

        self.assertTrue(os.path.exists(path), "the edited copy stays where it was")
        with open(path, "rb") as f:
            f.seek(700_000)
            self.assertEqual(f.read(14), b"edited by hand")
        self.assertEqual(trash_list(home).strip(), "")
        self.assertFalse([n for n in app.all("label") if n.description == "Moved to the Trash"])


if __name__ == "__main__":
    main()
