# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The popup menu, the version window and moving the window, in a real X server with a window
manager, used as a person uses them."""

import os
import sys
import unittest
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).parent))
from test_main_window import BUTTON  # noqa: E402
from xsession import (  # noqa: E402
    WINDOW_MANAGER, ProgramInXTestCase, differs, save, wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
VERSION_TITLE = "ﾊﾞｰｼﾞｮﾝ情報"
VERSION_CLIENT = (197, 119)
ON_PICTURE = (60, 60)
ON_START = (112, 240)
VERSION_OK = (152 + 16, 88 + 8)
VERSION_LABEL = (8, 48, 89, 73)
VERSION_BUTTON = (152, 88, 185, 105)
PEACH = (255, 224, 192)


class MenuSteps:
    """What a person does with the menu and the version window, for a ProgramInXTestCase."""

    def at(self, point, origin=None):
        x, y = origin or self.origin
        return x + point[0], y + point[1]

    def visible_windows(self):
        """The program's windows that are on the screen: the main one, a menu, a dialog."""
        return set(self.session.search("--onlyvisible", "--pid", str(self.program.pid)))

    def open_menu(self, point=ON_PICTURE):
        """Right-clicks at a point of the main window; yields a screenshot with the menu drawn
        and the menu's box on the screen."""
        before = self.session.screenshot("before-menu")
        shown = self.visible_windows()
        self.session.click(*self.at(point), button=3)
        menu = wait_until(lambda: self.visible_windows() - shown, 10, "the popup menu")
        self.assertEqual(len(menu), 1)
        x, y, width, height = self.session.geometry(menu.pop())
        box = (x, y, x + width, y + height)

        def drawn():
            shot = self.session.screenshot("menu")
            return shot if differs(shot.crop(box), before.crop(box)) else None
        return wait_until(drawn, 10, "the menu to be drawn"), box

    def choose(self, menu, item):
        """Clicks an item of the two-item menu whose box is `menu`."""
        left, top, right, bottom = menu
        self.session.click((left + right) // 2, top + (bottom - top) * (2 * item + 1) // 4)

    def open_version_window(self):
        _, menu = self.open_menu()
        self.choose(menu, 0)
        return self.session.find_window(VERSION_TITLE)

    def wait_closed(self, wid):
        wait_until(lambda: wid not in self.visible_windows(), 10, "the version window to close")

    def version_window_drawn(self, origin, scale=1):
        """A screenshot once the version window shows the banner around its label and button,
        the label's peach patch and something on the button; at a scale of 2, all of it twice
        the size, the banner the twice-size render pixel for pixel."""
        shot = self.session.screenshot("version-window")
        x, y = origin
        client = shot.crop((x, y, x + VERSION_CLIENT[0] * scale, y + VERSION_CLIENT[1] * scale))
        banner = Image.open(ASSETS / ("version_banner@2x.png" if scale == 2 else
                                      "version_banner.png")).convert("RGB")

        def scaled(box):
            return tuple(v * scale for v in box)
        for box in [(0, 0, 197, 48), (100, 48, 150, 119), (0, 75, 150, 88)]:
            if differs(client.crop(scaled(box)), banner.crop(scaled(box))):
                return None
        label = client.crop(scaled(VERSION_LABEL))
        if label.getpixel((0, 0)) != PEACH or label.getpixel((80 * scale, 24 * scale)) != PEACH:
            return None
        if not differs(client.crop(scaled(VERSION_BUTTON)), banner.crop(scaled(VERSION_BUTTON))):
            return None
        return shot


class MenuInXTest(MenuSteps, ProgramInXTestCase):
    def test_menu_version_window_and_exit(self):
        shot, menu = self.open_menu()
        pointer = self.at(ON_PICTURE)
        self.assertLessEqual(abs(menu[0] - pointer[0]), 3, f"menu at {menu}, pointer {pointer}")
        self.assertLessEqual(abs(menu[1] - pointer[1]), 3, f"menu at {menu}, pointer {pointer}")
        height = menu[3] - menu[1]
        self.assertTrue(30 <= height <= 80, f"the menu is {height} pixels high for two items")
        save(shot.crop((menu[0] - 40, menu[1] - 40, menu[2] + 40, menu[3] + 40)), SHOTS,
             "menu-open")

        self.choose(menu, 0)
        wid = self.session.find_window(VERSION_TITLE)
        self.assertEqual(self.session.property(wid, "_NET_WM_NAME"),
                         f'_NET_WM_NAME(UTF8_STRING) = "{VERSION_TITLE}"')
        x, y, width, height = self.session.geometry(wid)
        self.assertEqual((width, height), VERSION_CLIENT)
        left, right, top, bottom = self.session.frame_extents(wid)
        self.assertGreater(top, 10, "no title bar above the version window")
        if WINDOW_MANAGER != "kwin_x11":  # Breeze draws the title bar alone
            self.assertGreater(left + right + bottom, 0, "no border around the version window")
        frame = self.session.frame_of(wid)
        self.assertNotEqual(frame, None)
        # A task-bar entry: managed as an ordinary window, neither transient nor skipped.
        self.assertIn("not found", self.session.property(wid, "WM_TRANSIENT_FOR"))
        self.assertNotIn("SKIP_TASKBAR", self.session.property(wid, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_STATE_MODAL", self.session.property(wid, "_NET_WM_STATE"))
        # The program's icon, the main window's, not the toolkit's generic one.
        self.assertEqual(self.session.property(wid, "_NET_WM_ICON").partition("=")[2],
                         self.session.property(self.wid, "_NET_WM_ICON").partition("=")[2])
        self.assertIn(hex(wid), self.session.tool("xprop", "-root", "_NET_CLIENT_LIST"))
        # Centred over the main window.
        main_x, main_y, main_w, main_h = self.session.geometry(self.wid)
        self.assertLessEqual(abs((x + width // 2) - (main_x + main_w // 2)), 1)
        self.assertLessEqual(abs((y + height // 2) - (main_y + main_h // 2)), 1)

        shown = wait_until(lambda: self.version_window_drawn((x, y)), 10,
                           "the version window to be drawn")
        save(shown.crop((x - left - 20, y - top - 20, x + width + right + 20,
                         y + height + bottom + 20)), SHOTS, "version-window")

        self.session.click(*self.at(VERSION_OK, (x, y)))
        self.wait_closed(wid)

        _, menu = self.open_menu()
        self.choose(menu, 1)
        self.assertEqual(self.wait_for_exit(), 0)
        self.assertEqual(self.session.program_stderr(), "")

    def test_version_window_is_modal_and_closes_by_close_box_and_escape(self):
        wid = self.open_version_window()
        x, y, _, _ = self.session.geometry(wid)
        drawn = wait_until(lambda: self.version_window_drawn((x, y)), 10,
                           "the version window to be drawn")

        # START is in sight below the version window but takes no click while it is open. The
        # pass would show around the version window, which may light up or come back on top
        # once the click is turned away.
        left, right, top, bottom = self.session.frame_extents(wid)
        width, height = VERSION_CLIENT
        self.session.click(*self.at(ON_START))
        self.assert_stays_still(1.0, "a pass started under the window",
                                covered=(x - left, y - top, x + width + right, y + height + bottom))
        self.assertIn(wid, self.visible_windows())
        again = self.session.screenshot("version-window-after-start")
        self.assertFalse(differs(drawn.crop((x, y, x + 197, y + 119)),
                                 again.crop((x, y, x + 197, y + 119))),
                         "the version window did not stay in front")
        stacking = self.session.tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        stacked = [int(w, 16) for w in stacking.partition("#")[2].replace(",", " ").split()]
        self.assertGreater(stacked.index(wid), stacked.index(self.wid),
                           "the main window is stacked above the version window")

        # The close box: the right-most button of the title bar.
        x, y, width, _ = self.session.geometry(wid)
        _, right, top, _ = self.session.frame_extents(wid)
        self.session.click(x + width + right - 1 - top // 2, y - top + top // 2)
        self.wait_closed(wid)

        # A new window, closed by Escape.
        second = self.open_version_window()
        self.assertNotEqual(second, wid, "the version window was not built anew")
        wait_until(lambda: self.version_window_drawn(self.session.geometry(second)[:2]), 10,
                   "the second version window to be drawn")
        self.session.wait_for_focus(second)
        self.session.key("Escape")
        self.wait_closed(second)
        self.assertIsNone(self.program.poll(), "the program ended")

    def test_a_right_press_during_a_pass_opens_no_menu_afterwards(self):
        self.start_pass(lambda: self.session.click(*self.at(ON_START)))
        for _ in range(3):
            self.session.click(*self.at(ON_PICTURE), button=3)
        self.wait_for_pass_to_end()
        self.assertEqual(self.visible_windows(), {self.wid})
        # The menu still opens once the pass is over, and only the new press opens it.
        _, menu = self.open_menu((100, 100))
        self.assertLessEqual(abs(menu[0] - self.at((100, 100))[0]), 3)

    def test_a_left_drag_moves_the_window_and_a_left_click_does_not(self):
        start = self.session.geometry(self.wid)
        self.session.click(*self.at(ON_PICTURE))
        # The right-click's menu shows only after the left click has been handled.
        _, menu = self.open_menu((100, 100))
        self.session.key("Escape")
        wait_until(lambda: self.visible_windows() == {self.wid}, 10, "the menu to close")
        self.assertEqual(self.session.geometry(self.wid), start, "a left click moved the window")

        grab = self.at(ON_PICTURE)
        target = (grab[0] - 150, grab[1] + 80)
        x, y, width, height = self.session.drag(self.wid, grab, target)
        self.assertEqual((width, height), start[2:])
        # The window manager moves it by the pointer's way from where the drag began.
        self.assertLessEqual(abs((x - start[0]) - (target[0] - grab[0])), 12)
        self.assertLessEqual(abs((y - start[1]) - (target[1] - grab[1])), 12)
        self.assertEqual(self.session.frame_extents(self.wid), (0, 0, 0, 0))
        # Above START, whose look follows the focus, which the window may take late after the
        # drag; a pass would change the picture within a frame.
        x, y = self.session.geometry(self.wid)[:2]
        self.assert_stays_still(1.0, "the drag started a pass",
                                covered=(x + BUTTON[0], y + BUTTON[1], x + BUTTON[2],
                                         y + BUTTON[3]))


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
