# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program on a real Wayland compositor (weston), started natively on Wayland and used
as a person uses it: a pass, the menu, the version window and the end of the program."""

import itertools
import os
import sys
import time
import unittest
from pathlib import Path

from PIL import Image, ImageChops

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ACCESSIBLE_ENV, AccessibilityBus, ReadOut  # noqa: E402
from test_main_window import (  # noqa: E402
    BUTTON, MIN_INK, PICTURE, ink_of_result_line, without_label_band)
from wayland_session import KWinSession, MutterSession, WestonSession, find_picture  # noqa: E402
from xsession import (  # noqa: E402
    BINARY, CLIENT, WINDOW_TITLE, differs, save, wait_for_exit, wait_for_pass_to_start,
    wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
APP_ID = "org.example.nupera_bench"
APP = ReadOut.APP
VERSION_TITLE = "ﾊﾞｰｼﾞｮﾝ情報"
VERSION_CLIENT = (197, 119)
ON_PICTURE = (60, 60)
ON_START = (112, 240)
# Where the main window may be clicked beside the version window: the picture's corners.
ON_PICTURE_CORNERS = [(12, 12), (212, 12), (12, 170), (212, 170)]


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.session = WestonSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        # The accessibility bus, to read the score as a screen reader reads it.
        self.bus = AccessibilityBus(self.session).__enter__()
        self.addCleanup(self.bus.__exit__, None, None, None)
        self.program = self.session.start(BINARY, env=ACCESSIBLE_ENV)
        self.main = self.session.find_view(WINDOW_TITLE)
        self.session.park_pointer()
        self.session.wait_painted(self.main)
        self.origin = self.main["box"][:2]

    def at(self, point):
        return self.origin[0] + point[0], self.origin[1] + point[1]

    def window_picture(self):
        x, y = self.origin
        return self.session.screenshot("window").crop((x, y, x + CLIENT[0], y + CLIENT[1]))

    def shot(self, name):
        picture = self.window_picture()
        save(picture, SHOTS, name)
        return picture

    def toplevel_titles(self):
        """The program's windows' titles, from the top of weston's stack down."""
        return [view["title"] for view in self.session.program_views()]

    def version_window(self):
        for view in self.session.program_views():
            if view["title"] != WINDOW_TITLE:
                return view
        return None

    def open_menu(self):
        self.session.click(*self.at(ON_PICTURE), button=3)
        # weston lists the popup before it has a size and place: until then its box is empty.
        popup = wait_until(lambda: [view for view in self.session.program_views("xdg_popup")
                                    if view["box"] and view["box"][2] > view["box"][0]],
                           30, "the popup menu")
        return popup[0]["box"]

    def choose(self, menu, item):
        left, top, right, bottom = menu
        self.session.click((left + right) // 2, top + (bottom - top) * (2 * item + 1) // 4)

    def open_version_window(self, menu):
        """Picks the version window from the open menu; yields it once it shows the banner."""
        self.choose(menu, 0)
        view = self.session.find_view(VERSION_TITLE)
        banner = Image.open(ASSETS / "version_banner.png").convert("RGB").crop((0, 0, 150, 40))

        def drawn():
            shot = self.session.screenshot("version-window")
            window = shot.crop(view["box"])
            # The banner's top rows, somewhere inside the decorations Qt draws on Wayland.
            for dy in range(0, 40):
                for dx in range(0, 8):
                    if not differs(window.crop((dx, dy, dx + 150, dy + 40)), banner):
                        return shot
            return None
        shown = wait_until(drawn, 30, "the version window to be drawn", interval=0.2)
        left, top, right, bottom = view["box"]
        save(shown.crop((left - 20, top - 20, right + 20, bottom + 20)), SHOTS,
             "wayland-version-window")
        return view

    def test_a_native_borderless_window_runs_a_pass_and_shows_its_score(self):
        # Natively on Wayland: weston's own client (there is no X display to fall back on),
        # named by the app id the desktop entry has.
        self.assertEqual(self.main["pid"], self.program.pid)
        self.assertEqual(self.main["app_id"], APP_ID)
        # Borderless: the surface is the client area alone, no decoration drawn around it.
        left, top, right, bottom = self.main["box"]
        self.assertEqual((right - left, bottom - top), CLIENT)
        start = self.shot("wayland-main-window-start")
        frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        self.assertFalse(differs(start.crop(PICTURE), frame0), "the window does not show frame 0")

        self.session.click(*self.at(ON_START))
        self.session.park_pointer(settle=False)
        # While the pass runs the picture changes from frame to frame.
        wait_for_pass_to_start(self.window_picture, start, PICTURE)
        # Live: the picture shows the pass going on, well within the ten seconds it lasts.
        during = self.shot("wayland-main-window-during").crop(PICTURE)
        wait_until(lambda: differs(self.window_picture().crop(PICTURE), during), 5,
                   "the picture to change again during the pass", interval=0.05)
        # Ended once the result line reads the score; its last picture shown once the screen
        # settles.
        self.bus.wait_for_score(APP)
        self.session.wait_settled()
        after = self.shot("wayland-main-window-result")
        frame2 = Image.open(ASSETS / "frame2.png").convert("RGB")
        self.assertFalse(differs(without_label_band(after.crop(PICTURE)),
                                 without_label_band(frame2)),
                         "the window does not show frame 2 after the pass")
        self.assertTrue(differs(after.crop(BUTTON), start.crop(BUTTON)),
                        "the caption is still the first one after the pass")
        # The score: drawn over the picture, and what it says as a screen reader reads it.
        self.assertGreater(ink_of_result_line(after), MIN_INK, "the result line shows no text")
        label = next(node["name"] for node in self.bus.tree(APP) if node["role"] == "label")
        self.assertRegex(label, r"^\d+杯たべたよ☆$")
        self.assertIsNone(self.program.poll())

    def test_the_version_window_stays_above_the_main_window_and_the_menu_ends_the_program(self):
        menu = self.open_menu()
        pointer = self.at(ON_PICTURE)
        self.assertLessEqual(abs(menu[0] - pointer[0]), 3, f"menu at {menu}, pointer {pointer}")
        self.assertLessEqual(abs(menu[1] - pointer[1]), 3, f"menu at {menu}, pointer {pointer}")
        save(self.session.screenshot("menu").crop((menu[0] - 40, menu[1] - 40, menu[2] + 40,
                                                   menu[3] + 40)), SHOTS, "wayland-menu-open")
        version = self.open_version_window(menu)
        # Both titles exactly as the layouts say: nothing of the program's name added.
        self.assertEqual([self.main["title"], version["title"]], [WINDOW_TITLE, VERSION_TITLE])
        self.assertEqual(self.toplevel_titles()[1:], [WINDOW_TITLE],
                         "the version window is not above the main window")

        # A click on the main window, beside the version window, then one on START: neither
        # raises the blocked main window over it, and no pass starts.
        left, top, right, bottom = version["box"]
        beside = [(x, y) for x, y in map(self.at, ON_PICTURE_CORNERS)
                  if not (left <= x < right and top <= y < bottom)]
        self.session.park_pointer()

        def pass_area():
            # What a pass changes, the picture and its result line, where the version window
            # (whose title bar shows whether it is active) does not cover it.
            shown = self.window_picture().crop(PICTURE)
            shown.paste((0, 0, 0), (left - self.origin[0], top - self.origin[1],
                                    right - self.origin[0], bottom - self.origin[1]))
            return shown
        still = pass_area()
        for point in beside[:1] + [self.at(ON_START)]:
            self.session.click(*point)
        self.session.park_pointer()
        time.sleep(1.0)  # a fixed watch: no pass shows within a second
        self.assertEqual(self.toplevel_titles()[0], version["title"],
                         f"the main window rose over the version window: {self.toplevel_titles()}")
        self.assertFalse(differs(pass_area(), still), "a pass started under the window")

        self.session.key("Escape")
        wait_until(lambda: self.version_window() is None, 30, "the version window to close")
        self.choose(self.open_menu(), 1)
        self.assertEqual(wait_for_exit(self.program, 30), 0)
        self.assertEqual(self.session.program_stderr(), "")


class MutterTest(unittest.TestCase):
    """mutter says nothing of its windows to a test: they are found by their pictures."""

    def setUp(self):
        self.session = MutterSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.park()
        self.program = self.session.start(BINARY)
        frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        self.origin = wait_until(lambda: find_picture(self.session.screenshot("find"), frame0),
                                 30, "the main window showing frame 0", interval=0.2)

    def park(self):
        """The pointer to the screen's top-right corner: mutter draws it into the picture."""
        self.session.tool("xdotool", "mousemove", str(self.session.width - 1), "0", check=True)

    def at(self, point, origin=None):
        x, y = origin or self.origin
        return x + point[0], y + point[1]

    def client(self, shot, origin, size):
        return shot.crop((origin[0], origin[1], origin[0] + size[0], origin[1] + size[1]))

    def open_menu(self):
        """Right-clicks on the picture as a person does, the pointer brought there first;
        yields the menu's box on the screen once it shows."""
        point = self.at(ON_PICTURE)
        self.session.tool("xdotool", "mousemove", *map(str, point))
        self.session.wait_settled()
        before = self.session.screenshot("before-menu")
        self.session.tool("xdotool", "click", "3")
        # The menu opens at the pointer, down and to the right: there, something larger than
        # the pointer (which mutter draws into the picture), past mutter's dithering, with its
        # corner at the pointer.
        area = (point[0] - 8, point[1] - 8, point[0] + 250, point[1] + 150)

        def menu_shown():
            gap = ImageChops.difference(self.session.screenshot("menu").crop(area),
                                        before.crop(area)).convert("L")
            box = gap.point(lambda v: 255 if v > 8 else 0).getbbox()
            if box is None or box[2] - box[0] < 60 or box[3] - box[1] < 30:
                return None
            box = (area[0] + box[0], area[1] + box[1], area[0] + box[2], area[1] + box[3])
            return box if abs(box[0] - point[0]) <= 4 and abs(box[1] - point[1]) <= 4 else None
        wait_until(menu_shown, 30, "the popup menu to show")
        self.session.wait_settled()
        return wait_until(menu_shown, 30, "the popup menu to stay")

    def choose(self, menu, item):
        """Clicks an item of the two-item menu."""
        left, top, right, bottom = menu
        self.session.click((left + right) // 2, top + (bottom - top) * (2 * item + 1) // 4)

    def drag(self, grab, target, strip, where):
        """Drags from grab to target by a hand's pace, looking at where the strip (a picture of
        the window dragged, clear of the pointer) shows: first until the window follows, as the
        compositor takes the drag only once the toolkit has asked it to, then until the window
        is where wanted (where(position) says), and lets go there."""
        screen = self.session.screenshot
        start = find_picture(screen("drag"), strip)
        self.session.tool("xdotool", "mousemove", *map(str, grab), "mousedown", "1")
        first = (grab[0] + (target[0] - grab[0]) // 8, grab[1] + (target[1] - grab[1]) // 8)
        nudge = itertools.cycle((1, 0))

        def follows():
            # A hand that sees nothing happen moves on a little: a pixel to and fro.
            shift = next(nudge)
            self.session.tool("xdotool", "mousemove", str(first[0] + shift), str(first[1]))
            return find_picture(screen("drag"), strip) not in (start, None)
        wait_until(follows, 30, "the window to follow the pointer", interval=0.1)
        for step in range(2, 9):
            self.session.tool("xdotool", "mousemove",
                              str(grab[0] + (target[0] - grab[0]) * step // 8),
                              str(grab[1] + (target[1] - grab[1]) * step // 8))
        wait_until(lambda: where(find_picture(screen("drag"), strip)), 30,
                   "the window to be where the drag takes it", interval=0.1)
        self.session.tool("xdotool", "mouseup", "1")

    def test_the_version_window_stays_above_the_main_window_under_mutter(self):
        shot = self.session.screenshot("main")
        x, y = self.origin

        top_rows = Image.open(ASSETS / "version_banner.png").convert("RGB").crop((0, 0, 150, 40))
        # The first item: the version window, shown where mutter chooses.
        self.choose(self.open_menu(), 0)
        self.park()
        banner = wait_until(lambda: find_picture(self.session.screenshot("find"), top_rows), 30,
                            "the version window showing its banner", interval=0.2)

        # Dragged by the title bar Qt draws on it, over the middle of the main window. The
        # pointer there covers the banner's first rows, and the rows below them show where the
        # window is meanwhile.
        grab = (banner[0] + 60, banner[1] - 12)
        target = self.at((20 + 60, 60 - 12))
        self.drag(grab, target, top_rows.crop((0, 24, 150, 40)),
                  lambda at: at is not None and x < at[0] < x + CLIENT[0]
                  and y < at[1] - 24 < y + CLIENT[1])
        self.park()
        moved = wait_until(lambda: find_picture(self.session.screenshot("find"), top_rows), 30,
                           "the version window to show its banner where the drag left it",
                           interval=0.2)
        self.assertTrue(x < moved[0] < x + CLIENT[0] and y < moved[1] < y + CLIENT[1],
                        f"the version window at {moved} is not over the main window at {(x, y)}")

        # A click on the main window beside it, and one on START: the version window stays
        # above the window it blocks, and no pass starts.
        before = self.session.screenshot("before-clicks")
        self.session.click(*self.at((12, 12)))
        self.session.click(*self.at(ON_START))
        self.park()
        # Once the pointer has left it, START looks as it did before the clicks: no pass. Up
        # to mutter 47 the click gives the main window the keyboard focus, and START looks
        # focused as at first; mutter 48 keeps the focus on the modal version window, as GNOME
        # means a modal dialog to, and START looks as it did while the version window had it.
        button = (x + BUTTON[0], y + BUTTON[1], x + BUTTON[2], y + BUTTON[3])
        looked = before if self.session.mutter_major >= 48 else shot

        def start_as_before():
            now = self.session.screenshot("after-clicks")
            return None if differs(now.crop(button), looked.crop(button)) else now
        after = wait_until(start_as_before, 30, "START to look as before the clicks",
                           interval=0.1)
        save(after.crop((x - 20, y - 20, x + CLIENT[0] + 60, y + CLIENT[1] + 20)), SHOTS,
             "mutter-version-window-over-main-window")
        self.assertEqual(find_picture(after, top_rows), moved,
                         "the main window rose over the version window")
        # The picture's rows below the version window, where a pass would count.
        below = (x, moved[1] + 130, x + PICTURE[2], y + PICTURE[3])
        self.assertFalse(differs(after.crop(below), before.crop(below)),
                         "a pass started under the version window")

        # OK closes it; 終了 ends the program.
        self.session.click(moved[0] + 152 + 16, moved[1] + 88 + 8)
        self.park()
        # Closed once the main window's picture shows whole again: mutter takes a moment to
        # fade a closed window out, and a banner no longer whole is not yet a window gone.
        picture = (x, y, x + PICTURE[2], y + PICTURE[3])
        wait_until(lambda: not differs(self.session.screenshot("closed").crop(picture),
                                       shot.crop(picture)), 30,
                   "the version window to close (the main window's picture whole again)",
                   interval=0.2)
        self.choose(self.open_menu(), 1)
        self.assertEqual(wait_for_exit(self.program, 30), 0)

        # Borderless: the rows above the picture showed the desktop just as they show it now
        # that the window is gone (mutter dithers its background anew each frame, by a level).
        strip = (x, max(y - 12, 0), x + CLIENT[0], y)
        if strip[3] > strip[1]:
            def as_with_the_window():
                gap = ImageChops.difference(self.session.screenshot("gone").crop(strip),
                                            shot.crop(strip))
                return max(high for _, high in gap.getextrema()) <= 2
            wait_until(as_with_the_window, 30,
                       "the rows above the window to look as they did (no title bar)")


class KWinTest(unittest.TestCase):
    """Plasma's KWin says nothing of its windows to a test either: they are found by their
    pictures. It draws the version window's title bar itself (Breeze): its title, minimise and
    close."""

    # Where Breeze's buttons are, from the top-left of the version window's client area.
    MINIMISE = (150, -19)

    def setUp(self):
        self.session = KWinSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.bus = AccessibilityBus(self.session).__enter__()
        self.addCleanup(self.bus.__exit__, None, None, None)
        self.park()
        self.program = self.session.start(BINARY, env=ACCESSIBLE_ENV)
        self.frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        self.origin = wait_until(lambda: find_picture(self.session.screenshot("find"), self.frame0),
                                 30, "the main window showing frame 0", interval=0.2)
        self.banner = Image.open(ASSETS / "version_banner.png").convert("RGB").crop(
            (0, 0, 150, 40))

    def park(self):
        self.session.tool("xdotool", "mousemove", str(self.session.width - 1), "0", check=True)

    def at(self, point, origin=None):
        x, y = origin or self.origin
        return x + point[0], y + point[1]

    def window_picture(self):
        x, y = self.origin
        return self.session.screenshot("window").crop((x, y, x + CLIENT[0], y + CLIENT[1]))

    def find_banner(self):
        return find_picture(self.session.screenshot("find"), self.banner)

    def open_menu(self):
        before = self.session.screenshot("before-menu")
        self.session.click(*self.at(ON_PICTURE), button=3)
        box = (*self.at(ON_PICTURE), *self.at((ON_PICTURE[0] + 100, ON_PICTURE[1] + 40)))
        wait_until(lambda: differs(self.session.screenshot("menu").crop(box), before.crop(box)),
                   30, "the popup menu")
        self.session.wait_settled()

    def choose(self, item):
        """Picks an item of the two-item menu opened at ON_PICTURE."""
        x, y = self.at(ON_PICTURE)
        self.session.click(x + 30, y + 11 + 22 * item)

    def test_a_pass_shows_its_score_to_a_screen_reader(self):
        start = self.window_picture()
        self.session.click(*self.at(ON_START))
        self.park()
        wait_for_pass_to_start(self.window_picture, start, PICTURE)
        # Ended once the result line reads the score; its last picture shown once the screen
        # settles.
        self.bus.wait_for_score(APP)
        self.session.wait_settled()
        after = self.window_picture()
        save(after, SHOTS, "kwin-main-window-result")
        self.assertGreater(ink_of_result_line(after), MIN_INK, "the result line shows no text")
        label = next(node["name"] for node in self.bus.tree(APP) if node["role"] == "label")
        self.assertRegex(label, r"^\d+杯たべたよ☆$")

    def test_the_version_window_is_centred_above_the_main_window_and_comes_back(self):
        x, y = self.origin
        self.open_menu()
        self.choose(0)
        banner = wait_until(self.find_banner, 30, "the version window showing its banner",
                            interval=0.2)
        shot = self.session.screenshot("version-window")
        save(shot.crop((x - 20, y - 20, x + CLIENT[0] + 20, y + CLIENT[1] + 20)), SHOTS,
             "kwin-version-window")
        # KWin centres it, title bar and all, over the window it belongs to: the title bar is
        # the rows of its colour above the banner.
        title_colour = shot.getpixel((banner[0] + 2, banner[1] - 1))
        title = next(rows for rows in range(1, 80)
                     if shot.getpixel((banner[0] + 2, banner[1] - rows - 1)) != title_colour)
        self.assertGreater(title, 10, "no title bar above the version window")
        centre = (banner[0] + VERSION_CLIENT[0] / 2,
                  banner[1] - title + (title + VERSION_CLIENT[1]) / 2)
        main_centre = (x + CLIENT[0] / 2, y + CLIENT[1] / 2)
        self.assertLessEqual(abs(centre[0] - main_centre[0]), 1, f"{centre} vs {main_centre}")
        # Up and down within Breeze's outline, the pixel or two of frame beyond the rows read.
        self.assertLessEqual(abs(centre[1] - main_centre[1]), 3, f"{centre} vs {main_centre}")

        # A click on the main window beside it and one on START: it stays above, no pass.
        before = self.session.screenshot("before-clicks")
        self.session.click(*self.at((12, 12)))
        self.session.click(*self.at(ON_START))
        self.park()
        time.sleep(1.0)  # a fixed watch: no pass shows within a second
        after = self.session.screenshot("after-clicks")
        self.assertEqual(find_picture(after, self.banner), banner,
                         "the main window rose over the version window")
        below = (x, banner[1] + 130, x + PICTURE[2], y + PICTURE[3])
        self.assertFalse(differs(after.crop(below), before.crop(below)),
                         "a pass started under the version window")

        # Minimised by its title bar's button (pressed once the pointer rests on it, as
        # Breeze's buttons want): KWin gives the focus to the main window, which hands it on,
        # and the version window is back at once, above the main window.
        button = (banner[0] + self.MINIMISE[0], banner[1] + self.MINIMISE[1])
        self.session.tool("xdotool", "mousemove", *map(str, button), check=True)
        unlit = (button[0], button[1] - 6)  # in the button, off its sign
        wait_until(lambda: self.session.screenshot("hover").getpixel(unlit) != title_colour, 10,
                   "the minimise button to light up")
        self.session.tool("xdotool", "mousedown", "1", check=True)
        self.session.tool("xdotool", "mouseup", "1", check=True)
        self.park()
        # (Without the hand-on it would stay away: nothing on the main window brings it back.)
        # A fixed watch: nothing shows the version window gone and back so soon; this is time
        # for KWin to minimise it, after which it would still be away without the hand-on.
        time.sleep(0.5)
        wait_until(lambda: self.find_banner() == banner, 10,
                   "the version window to be back where it was")
        save(self.session.screenshot("back").crop(
            (x - 20, y - 20, x + CLIENT[0] + 20, y + CLIENT[1] + 20)), SHOTS,
            "kwin-version-window-back")

        # A click on it gives it the keyboard: Escape closes it; the menu's 終了 ends the program.
        self.session.click(banner[0] + 20, banner[1] + 100)
        self.session.key("Escape")
        wait_until(lambda: self.find_banner() is None, 30, "the version window to close",
                   interval=0.2)
        self.open_menu()
        self.choose(1)
        self.assertEqual(wait_for_exit(self.program, 30), 0)


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
