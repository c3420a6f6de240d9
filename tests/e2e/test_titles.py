# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The windows' titles are exactly their layouts' texts on X11: nothing, such as the program's
name, is added to them. On Wayland, test_wayland.py reads them from the compositor."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from xsession import ProgramInXTestCase  # noqa: E402

MAIN_TITLE = "ぬぺらベンチマーク"
VERSION_TITLE = "ﾊﾞｰｼﾞｮﾝ情報"


def open_version_window_from_the_keyboard(session):
    session.key("shift+F10")
    session.key("Return")


class TitlesOnX11Test(ProgramInXTestCase):
    def test_the_titles_are_the_layouts_texts(self):
        self.assertEqual(self.session.property(self.wid, "_NET_WM_NAME"),
                         f'_NET_WM_NAME(UTF8_STRING) = "{MAIN_TITLE}"')
        x, y = self.origin
        self.session.click(x + 20, y + 20)  # focuses the window, nothing more
        open_version_window_from_the_keyboard(self.session)
        verinfo = self.session.find_window(VERSION_TITLE)
        self.assertEqual(self.session.property(verinfo, "_NET_WM_NAME"),
                         f'_NET_WM_NAME(UTF8_STRING) = "{VERSION_TITLE}"')


if __name__ == "__main__":
    unittest.main(verbosity=2)
