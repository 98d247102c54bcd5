"""Run as root over a tree of several people's folders, the program never
takes another user's file: "Select All but Keepers" leaves another user's
copy unticked (while the keeper rule stands), and ticking it by hand ends in
a refusal that names its owner, with the file where it was and root's Trash
without it. Needs root to give files to another user; skipped otherwise."""

import os
import pwd
import shutil
import subprocess
import tempfile
import unittest

from corvalinth_e2e import ProgramTest, main, make_home

MB = 1_500_000


def uid_without_account():
    uid = 43000
    while True:
        try:
            pwd.getpwuid(uid)
        except KeyError:
            return uid
        uid += 1


def shared_home(other):
    """A home holding a folder shared with another user: one group whose
    keeper is root's copy, one whose keeper is the other user's."""
    home = tempfile.mkdtemp(prefix="corvalinth-e2e-owners-")
    make_home(home)
    report, plan = os.urandom(MB), os.urandom(MB)
    files = {
        "Documents/report.pdf": (report, None),              # root's, the keeper
        "Shared/bob/Reports/report.pdf": (report, other),    # the other user's copy
        "Shared/plan-ben.pdf": (plan, other),                # the other user's, the keeper
        "Documents/team/plan.pdf": (plan, None),             # root's spare copy
    }
    for place, (content, owner) in files.items():
        path = os.path.join(home, place)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    for folder in ("Shared/bob", "Shared/bob/Reports"):
        os.chown(os.path.join(home, folder), other, other)
    for place, (content, owner) in files.items():
        if owner is not None:
            os.chown(os.path.join(home, place), owner, owner)
    return home


def trash_list(home):
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"))
    return subprocess.run(["trash-list"], capture_output=True, text=True, env=env).stdout


class OtherUsersTest(ProgramTest):
    def check_boxes(self, app):
        return [n for n in app.all("check box") if n.name.startswith("Select ")]

    def ticked(self, app):
        return sorted(n.name for n in self.check_boxes(app) if app.is_checked(n))

    @unittest.skipUnless(os.geteuid() == 0, "needs root to give files to another user")
    def test_another_users_copy_is_never_ticked_and_is_refused_with_its_owner(self):
        other = uid_without_account()
        home = shared_home(other)
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start(home=home)
        app.compare_home_from_one_mb()
        app.wait_for(lambda: len(self.check_boxes(app)) == 4, timeout=30, what="two groups of two copies")

        app.click(app.find("push button", "Select All but Keepers"))
        app.wait_for(lambda: self.ticked(app), what="a copy ticked")
        # Root's spare copy is ticked (the other user's copy is that group's
        # keeper); the other user's spare copy is not.
        self.assertEqual(self.ticked(app), ["Select plan.pdf in team"])
        # The other user's copies free nothing: only root's spare copy counts.
        app.find("label", "1.5 MB ready to free")
        app.screenshot("duplicates-other-users-ticked")

        # Ticked by hand, the other user's copy is refused at the move.
        theirs = os.path.join(home, "Shared/bob/Reports/report.pdf")
        app.click(app.find("check box", "Select report.pdf in Reports"))
        app.wait_for(lambda: len(self.ticked(app)) == 2, what="the other user's copy ticked by hand")
        app.click(app.find("push button", "Move to Trash"))
        app.wait_for(lambda: len(app.all("push button", "Move to Trash")) >= 2, what="the confirmation")
        app.click(app.all("push button", "Move to Trash")[-1])
        app.find("heading", "1 item could not be moved:", timeout=20)
        stayed = [n for n in app.all("label") if n.description == "Stayed where it was"]
        self.assertEqual(len(stayed), 1)
        self.assertEqual(stayed[0].name,
                         f"report.pdf \u2014 This belongs to another user ({other}), so it was not moved.")
        app.screenshot("duplicates-other-users-receipt")

        self.assertTrue(os.path.exists(theirs), "the other user's copy stays where it was")
        self.assertEqual(os.stat(theirs).st_uid, other)
        self.assertFalse(os.path.exists(os.path.join(home, "Documents/team/plan.pdf")))
        listing = trash_list(home)
        self.assertIn(os.path.join(home, "Documents/team/plan.pdf"), listing)
        self.assertNotIn("report.pdf", listing)


if __name__ == "__main__":
    main()
