# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program under dark desktop themes, in Xvfb with openbox: the toolkit's own parts
(START) follow the theme, while the texts the program draws on its own pictures, the result line
and the version window's name, keep their black ink and stay readable."""

import os
import sys
import unittest
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).parent))
from test_main_window import BUTTON, read_result_line  # noqa: E402
from test_menu import VERSION_LABEL, MenuSteps  # noqa: E402
from xsession import ProgramInXTestCase, save, wait_until  # noqa: E402

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
# The result line over the picture (the window's last column is its background, themed).
RESULT_LINE = (0, 184, 224, 217)
DARK_BELOW = 96  # grey level under which a pixel counts as ink
QT6CT_CONFIG = """\
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
"""


def dark_pixels(image):
    return sum(1 for grey in image.convert("L").getdata() if grey < DARK_BELOW)


def mean_grey(image):
    grey = list(image.convert("L").getdata())
    return sum(grey) / len(grey)


def write_qt6ct_config(session):
    folder = session.scratch / ".config" / "qt6ct"
    folder.mkdir(parents=True)
    (folder / "qt6ct.conf").write_text(QT6CT_CONFIG)


class DarkThemeTest(MenuSteps, ProgramInXTestCase):
    def setUp(self):
        pass  # each test starts the program under the theme it tries

    def check_under(self, theme, session_env, before_start=None):
        self.start_program(session_env=session_env, before_start=before_start)
        start = self.window_picture()
        self.assertLess(mean_grey(start.crop(BUTTON)), 128,
                        "START is light: the dark theme did not take effect")

        x, y = self.origin
        self.start_pass(lambda: self.session.click(x + 112, y + 240))
        self.wait_for_pass_to_end()
        after = self.window_picture()
        save(after, SHOTS, f"dark-{theme}-result")
        frame2 = Image.open(ASSETS / "frame2.png").convert("RGB")
        line = after.crop(RESULT_LINE)
        ink, own = dark_pixels(line), dark_pixels(frame2.crop(RESULT_LINE))
        print(f"{theme}: {ink} dark pixels in the result line, {own} in frame 2 there")
        self.assertGreater(ink, own + 300, "the score is not drawn in dark ink")
        text = read_result_line(after, f"dark-{theme}-result-line")
        self.assertRegex(text, r"^\d{4,}杯", f"result line read as {text!r}")

        wid = self.open_version_window()
        vx, vy = self.session.geometry(wid)[:2]
        shown = wait_until(lambda: self.version_window_drawn((vx, vy)), 30,
                           "the version window to be drawn")
        save(shown.crop((vx - 20, vy - 40, vx + 217, vy + 139)), SHOTS,
             f"dark-{theme}-version-window")
        label = shown.crop((vx + VERSION_LABEL[0], vy + VERSION_LABEL[1],
                            vx + VERSION_LABEL[2], vy + VERSION_LABEL[3]))
        self.assertGreater(dark_pixels(label), 100, "the version label is not in dark ink")

    def test_under_gnomes_dark_style(self):
        self.check_under("gnome", {"XDG_CURRENT_DESKTOP": "GNOME", "GTK_THEME": "Adwaita:dark"})

    def test_under_a_dark_qt6ct_palette(self):
        self.check_under("qt6ct", {"QT_QPA_PLATFORMTHEME": "qt6ct"}, write_qt6ct_config)


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
