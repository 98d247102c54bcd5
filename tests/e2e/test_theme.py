"""The window follows the desktop's colour scheme live, through a stand-in
for the desktop's settings portal on the test's private bus: prefer dark (1),
prefer light (2) and no preference (0, what a desktop's "Light" style
writes), where the window's own look must not count as the desktop's."""

import subprocess

from corvalinth_e2e import ProgramTest, main


def brightness(path):
    """The mean grey level of a screenshot, 0 (black) to 1 (white)."""
    out = subprocess.run(["convert", path, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         check=True, capture_output=True, text=True).stdout
    return float(out)


class ThemeTest(ProgramTest):
    def announce(self, app, key, value):
        """The desktop changes a setting: the portal announces it."""
        app.portal.stdin.write(f"{key} {value}\n")
        app.portal.stdin.flush()
        self.assertEqual(app.portal.stdout.readline().strip(), "changed")

    def wait_for_look(self, app, look, name):
        def drawn():
            app.refresh()
            shade = brightness(app.screenshot(name))
            return shade < 0.35 if look == "dark" else shade > 0.6
        app.wait_for(drawn, timeout=20, what=f"the window drawn {look}")

    def test_colour_scheme_changes_are_followed_and_no_preference_is_light(self):
        app = self.start(appearance="dark")
        app.park_pointer()
        self.wait_for_look(app, "dark", "theme-1-dark")
        # No preference: the desktop without a portal preference is light
        # here (no desktop palette says otherwise).
        for value, look in ((0, "light"), (1, "dark"), (2, "light"), (1, "dark"), (0, "light")):
            self.announce(app, "color-scheme", value)
            self.wait_for_look(app, look, f"theme-scheme-{value}-{look}")


if __name__ == "__main__":
    main()
