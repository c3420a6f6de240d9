# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program on a real Wayland compositor (weston), started natively on Wayland and used
as a person uses it: a pass, the menu, the version window and the end of the program."""

import itertools
import os
import re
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
    BINARY, CLIENT, WINDOW_TITLE, differs, run_tool, save, wait_for_exit,
    wait_for_pass_to_start, wait_until)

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

        def pass_area(shown, boxes):
            # What a pass changes, the picture and its result line, where the version window
            # (whose title bar shows whether it is active) covers it at neither look.
            shown = shown.crop(PICTURE)
            for box_left, box_top, box_right, box_bottom in boxes:
                shown.paste((0, 0, 0), (box_left - self.origin[0], box_top - self.origin[1],
                                        box_right - self.origin[0], box_bottom - self.origin[1]))
            return shown
        still = self.window_picture()
        for point in beside[:1] + [self.at(ON_START)]:
            self.session.click(*point)
        self.session.park_pointer()
        time.sleep(1.0)  # a fixed watch: no pass shows within a second
        self.assertEqual(self.toplevel_titles()[0], version["title"],
                         f"the main window rose over the version window: {self.toplevel_titles()}")
        after = self.window_picture()
        # Where the version window is now too: under load the compositor may still place it.
        boxes = [version["box"], self.session.find_view(VERSION_TITLE)["box"]]
        if differs(pass_area(after, boxes), pass_area(still, boxes)):
            save(still, SHOTS, "wayland-blocked-before")
            save(after, SHOTS, "wayland-blocked-after")
            self.fail(f"a pass started under the window (wayland-blocked-before.png and"
                      f" -after.png in {SHOTS}; the version window at {boxes})")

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


# The main window's picture as made for each scale.
RENDERS = {scale: Image.open(ASSETS / f"frame0{suffix}.png").convert("RGB")
           for scale, suffix in ((1, ""), (2, "@2x"))}
# Where a drag takes hold of the main window, in layout pixels: a corner of the picture, and the
# far corner that shows meanwhile where the window is, clear of the pointer.
NEAR_CORNER = (30, 30)
FAR_CORNER = (130, 110, 220, 180)
# How far beyond an output's edge the window is taken again, once dragged there: farther than
# weston's pointer reaches, so that the pointer drawn there is the pointer moved.
BEYOND_THE_EDGE = 60


def qt_version(binary):
    """The version of the Qt the program runs on: its QtGui's file, as the dynamic linker finds
    it (Debian installs the Wayland plugin of the same version)."""
    linked = run_tool(["ldd", str(binary)], dict(os.environ, LC_ALL="C.UTF-8"))
    found = re.search(r"libQt6Gui\.so\.6 => (\S+)", linked)
    if found is None:
        raise AssertionError(f"{binary} runs on no QtGui 6: {linked}")
    version = re.search(r"\.so\.(\d+)\.(\d+)\.(\d+)$", os.path.realpath(found[1]))
    if version is None:
        raise AssertionError(f"no version in the name of {os.path.realpath(found[1])}")
    return tuple(int(part) for part in version.groups())


# Qt 6.8's Wayland plugin (Debian 13's 6.8.2) picks a window's scale when its surface enters or
# leaves an output before it has taken in the window's new screen: where the compositor names
# no scale for the surface itself (weston 14 does not; mutter does), the window is drawn at the
# scale of the output it left, and the compositor scales it to the one it is on. The program has
# no way to ask the toolkit to pick again.
SCALE_OF_THE_OUTPUT_LEFT = BINARY.exists() and qt_version(BINARY)[:2] == (6, 8)


class TwoScalesSteps:
    """A compositor's two outputs side by side, the right one at twice the density: the main
    window opened on the dense one, dragged by its picture to the plain one and back, is its
    layout's size in the compositor's pixels on each and shows all of itself at that output's
    scale (its picture the render made for it pixel for pixel, START drawn below it), and the
    compositor tells of no fault of the program's. For a test case whose session has the
    outputs; subclasses say how the compositor is looked at."""

    # Where the window goes, and at what scale it shows there.
    WAY = [("opened on the dense output", 2), ("moved to the plain one", 1),
           ("moved back to the dense one", 2)]

    def shown_at(self, shot, origin, scale):
        """Whether the shot shows the main window whole at `scale` with its top-left at
        origin (pixels of the screen)."""
        x, y = origin
        side = 224 * scale
        if differs(shot.crop((x, y, x + side, y + side)), RENDERS[scale]):
            return False
        strip = shot.crop((x, y + side, x + CLIENT[0] * scale, y + CLIENT[1] * scale))
        return len(strip.getcolors(1 << 16) or []) > 8

    def assert_no_fault(self):
        """The program runs on, has said nothing, and the compositor said nothing of it."""
        self.assertIsNone(self.program.poll(), self.session.program_stderr())
        self.assertEqual(self.session.program_stderr(), "")
        self.assertEqual(self.compositor_faults(), [], "the compositor told of faults of the"
                         " program's")

    def test_moved_between_scales_the_window_shows_all_of_itself_at_each(self):
        for step, (what, scale) in enumerate(self.WAY):
            with self.subTest(what):
                if step > 0:
                    self.move_to_output(scale)
                self.park_pointer(scale)
                origin = wait_until(lambda: self.where_shown(scale), 30,
                                    f"the main window to show all of itself at {scale}x"
                                    f" ({what})", interval=0.2)
                shot = self.session.screenshot("shown")
                x, y = origin
                save(shot.crop((x - 20, y - 20, x + CLIENT[0] * scale + 20,
                                y + CLIENT[1] * scale + 20)),
                     SHOTS, f"{self.NAME}-two-scales-{step}-at-{scale}x")
                self.assert_no_fault()


class WestonTwoScalesTest(TwoScalesSteps, unittest.TestCase):
    """weston's outputs are windows of their own on the X screen, and its pointer stays on the
    output a drag began on: a window goes across in two drags, to the output's edge and, taken
    by its part beyond, on into the other output."""

    NAME = "weston"
    # Each output's size in the compositor's pixels, and its scale.
    OUTPUTS = [(1024, 768, 1), (640, 480, 2)]

    def setUp(self):
        self.session = WestonSession(outputs=self.OUTPUTS).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.plain, self.dense = (output["box"] for output in self.session.placed)
        # weston opens a window on the output the pointer is on.
        self.park_pointer(1)
        self.program = self.session.start(BINARY)
        self.main = self.session.find_view(WINDOW_TITLE)

    def box(self):
        left, top, width, height = self.session.geometry(self.main)
        return left, top, left + width, top + height

    def point_at(self, point):
        """Moves the pointer to weston's point and waits until weston has drawn it there. While
        a button is down weston keeps the X pointer to the output's window it was pressed in,
        until it has taken the button's release: the pointer is moved again until then."""
        def drawn_there():
            self.session.tool("xdotool", "mousemove", *map(str, self.session.on_screen(point)),
                              check=True)
            return any(view["role"] == "wl_pointer-cursor" and view["box"] is not None
                       and view["box"][0] - 2 <= point[0] <= view["box"][2] + 2
                       and view["box"][1] - 2 <= point[1] <= view["box"][3] + 2
                       for view in self.session.views())
        wait_until(drawn_there, 30, f"weston to draw the pointer at {point}", interval=0.05)

    def park_pointer(self, scale):
        """The pointer to a corner of the output the window is not on: weston draws it into the
        picture."""
        left, top, right, bottom = self.plain if scale == 2 else self.dense
        self.point_at((left + 2, bottom - 2) if scale == 2 else (right - 2, bottom - 2))

    def where_shown(self, scale):
        """The window's top-left on the X screen once it shows whole at `scale`, or None."""
        box = self.box()
        output = self.dense if scale == 2 else self.plain
        self.assertEqual((box[2] - box[0], box[3] - box[1]), CLIENT,
                         "the window's size in weston's pixels")
        if not (output[0] <= box[0] and output[1] <= box[1] and box[2] <= output[2]
                and box[3] <= output[3]):
            return None
        origin = self.session.on_screen(box[:2])
        return origin if self.shown_at(self.session.screenshot("shown"), origin, scale) else None

    def drag(self, grab, to):
        """Drags the window from grab to to (weston's pixels, on one output), waiting first until
        it follows (weston moves it once the toolkit has asked it to) and then until it is
        there."""
        start = self.box()
        way = (to[0] - grab[0], to[1] - grab[1])
        self.point_at(grab)
        self.session.tool("xdotool", "mousedown", "1")
        first = (grab[0] + (10 if way[0] >= 0 else -10), grab[1])
        nudge = itertools.cycle((1, 0))

        def follows():
            point = self.session.on_screen((first[0] - next(nudge), first[1]))
            self.session.tool("xdotool", "mousemove", *map(str, point))
            return self.box() != start
        wait_until(follows, 30, "the window to follow the pointer", interval=0.1)
        self.session.tool("xdotool", "mousemove", *map(str, self.session.on_screen(to)))
        wait_until(lambda: abs(self.box()[0] - start[0] - way[0]) <= 12
                   and abs(self.box()[1] - start[1] - way[1]) <= 12, 30,
                   "the window to be where the drag takes it", interval=0.1)
        self.session.tool("xdotool", "mouseup", "1")

    def move_to_output(self, scale):
        left, top = self.box()[:2]
        at_top = 100 + NEAR_CORNER[1]  # the window's top 100 pixels down: within both outputs
        if scale == 2:
            # Right: to the plain output's last column, then on by the part beyond it.
            self.drag((left + NEAR_CORNER[0], top + NEAR_CORNER[1]), (self.dense[0] - 1, at_top))
            left = self.box()[0]
            grab = (self.dense[0] + BEYOND_THE_EDGE, at_top)
            self.drag(grab, (self.dense[0] + 100 + grab[0] - left, at_top))
        else:
            # Left: to the dense output's first column, then on by the part before it.
            far = 224 - NEAR_CORNER[0]
            self.drag((left + far, top + NEAR_CORNER[1]), (self.dense[0], at_top))
            left = self.box()[0]
            grab = (self.dense[0] - BEYOND_THE_EDGE, at_top)
            self.drag(grab, (self.plain[0] + 200 + grab[0] - left, at_top))

    def compositor_faults(self):
        return [line for line in self.session.weston_log.read_text().splitlines()
                if "error" in line.lower() and str(self.program.pid) in line]

    if SCALE_OF_THE_OUTPUT_LEFT:
        # Marked here alone: the mark is the function's, which mutter's test shares.
        @unittest.expectedFailure
        def test_moved_between_scales_the_window_shows_all_of_itself_at_each(self):
            super().test_moved_between_scales_the_window_shows_all_of_itself_at_each()


class MutterTwoScalesTest(TwoScalesSteps, unittest.TestCase):
    """mutter shows its monitors side by side on one screen, laid out by their pixels: a window
    is twice its layout's size on the dense one. It tells a test nothing of its windows: the
    window is found by its picture."""

    NAME = "mutter"
    MONITOR = (1024, 768)
    # mutter opens the window on the first monitor, whatever it learnt of the pointer.
    WAY = [("opened on the plain monitor", 1), ("moved to the dense one", 2),
           ("moved back to the plain one", 1)]

    def setUp(self):
        self.session = MutterSession(*self.MONITOR, scales=[1, 2]).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.plain, self.dense = self.session.monitor_boxes()
        self.park_pointer(1)
        self.program = self.session.start(BINARY)

    def park_pointer(self, scale):
        """The pointer to a corner of the monitor the window is not on: mutter draws it into the
        picture."""
        left, top, right, bottom = self.plain if scale == 2 else self.dense
        self.session.tool("xdotool", "mousemove", str(left + 1 if scale == 2 else right - 2),
                          str(bottom - 2), check=True)

    def where_shown(self, scale):
        shot = self.session.screenshot("shown")
        monitor = self.dense if scale == 2 else self.plain
        found = find_picture(shot.crop(monitor), RENDERS[scale])
        if found is None:
            return None
        origin = (monitor[0] + found[0], monitor[1] + found[1])
        return origin if self.shown_at(shot, origin, scale) else None

    def move_to_output(self, scale):
        """Drags the window by its picture onto the other monitor, by a hand's pace: until it
        follows (the far corner of its picture shows elsewhere), then on, and lets go."""
        was = 1 if scale == 2 else 2
        origin = self.where_shown(was)
        self.assertIsNotNone(origin, f"the main window is not shown at {was}x")
        far = RENDERS[was].crop(tuple(v * was for v in FAR_CORNER))
        start = find_picture(self.session.screenshot("drag"), far)
        grab = (origin[0] + NEAR_CORNER[0] * was, origin[1] + NEAR_CORNER[1] * was)
        monitor = self.dense if scale == 2 else self.plain
        to = (monitor[0] + 200 + NEAR_CORNER[0] * scale, grab[1])
        self.session.tool("xdotool", "mousemove", *map(str, grab), "mousedown", "1")
        # Past the drag distance, in layout pixels.
        first = (grab[0] + (10 * was if to[0] > grab[0] else -10 * was), grab[1])
        nudge = itertools.cycle((was, 0))

        def follows():
            shift = next(nudge) if to[0] > grab[0] else -next(nudge)
            self.session.tool("xdotool", "mousemove", str(first[0] + shift), str(first[1]))
            return find_picture(self.session.screenshot("drag"), far) != start
        wait_until(follows, 30, "the window to follow the pointer", interval=0.1)
        for step in range(1, 9):
            self.session.tool("xdotool", "mousemove",
                              str(first[0] + (to[0] - first[0]) * step // 8), str(to[1]))
        self.session.tool("xdotool", "mouseup", "1")

    def compositor_faults(self):
        return [line for line in self.session.mutter_log.read_text().splitlines()
                if f"client with pid {self.program.pid}" in line]


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
