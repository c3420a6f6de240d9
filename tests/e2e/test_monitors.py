# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The program on a desktop of two monitors of different sizes (RandR monitors over one Xvfb
screen): the main window opens centred on the monitor under the pointer, and the version window
opens over the main window on whichever monitor the main window was dragged to. With the
monitors at different densities, each window moved across takes the size, the size hints and
the pictures of the monitor it is on, the version window open or not, and a pass on either
shows its frames and its score whole."""

import re

import os
import sys
import unittest
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).parent))
from test_live_frames import Density, LiveFramesSteps, frames_shown, ink_box  # noqa: E402
from test_main_window import read_result_line  # noqa: E402
from test_menu import ON_PICTURE, ON_START, VERSION_CLIENT, VERSION_OK, MenuSteps  # noqa: E402
from xsession import (  # noqa: E402
    BINARY, CLIENT, ProgramInXTestCase, XSession, differs, save, wait_for_exit, wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))

# Each desktop: the screen's size and its monitors (name, width, height, x, y), the first the
# primary one.
SIDE_BY_SIDE = (3200, 1080, [("R", 1920, 1080, 1280, 0), ("L", 1280, 1024, 0, 0)])
ONE_ABOVE_THE_OTHER = (1920, 2104, [("T", 1920, 1080, 0, 0), ("B", 1280, 1024, 320, 1080)])
# The right monitor at twice the density of the left one.
DENSITIES = {"QT_SCREEN_SCALE_FACTORS": "R=2;L=1"}
RENDERS = {scale: Image.open(ASSETS / f"frame0{suffix}.png").convert("RGB")
           for scale, suffix in ((1, ""), (2, "@2x"))}


def monitor_box(monitor):
    _, width, height, x, y = monitor
    return x, y, x + width, y + height


def inside(box, outer):
    return outer[0] <= box[0] and outer[1] <= box[1] and box[2] <= outer[2] and box[3] <= outer[3]


def size_hints(session, wid):
    """The smallest and the largest size the window's WM_NORMAL_HINTS allow."""
    hints = session.property(wid, "WM_NORMAL_HINTS")
    sizes = {}
    for bound in ("minimum", "maximum"):
        found = re.search(rf"program specified {bound} size: (\d+) by (\d+)", hints)
        if found is None:
            raise AssertionError(f"no {bound} size in window {wid:#x}'s {hints}")
        sizes[bound] = (int(found[1]), int(found[2]))
    return sizes["minimum"], sizes["maximum"]


class TwoMonitorsSteps(MenuSteps):
    """For a test case that opens its own sessions: a desktop of two monitors, the program on it,
    its windows moved between them."""

    def setUp(self):
        pass  # each test opens the desktop it needs

    def open_session(self, desktop, extra_env=None):
        width, height, monitors = desktop
        self.session = XSession(width, height, monitors=monitors, extra_env=extra_env).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.monitors = monitors

    def start_with_pointer_at(self, pointer):
        """Moves the pointer, starts the program and yields its main window once drawn."""
        self.session.tool("xdotool", "mousemove", *map(str, pointer), check=True)
        self.program = self.session.start(BINARY)
        self.wid = self.session.find_window()
        self.session.wait_painted(self.wid)
        self.origin = self.session.geometry(self.wid)[:2]
        return self.wid

    def end_program(self):
        self.program.terminate()
        wait_for_exit(self.program, 30)

    def move_window(self, wid, to, size):
        """Moves the window's client area to `to` (as the window manager takes the request) and
        waits until it is `size` there."""
        self.session.tool("xdotool", "windowmove", str(wid), *map(str, to), check=True)
        wait_until(lambda: tuple(self.session.geometry(wid)[2:]) == size, 30,
                   f"window {wid:#x} to be {size[0]}x{size[1]} at {to}")

    def move_to(self, monitor, scale):
        """Moves the window onto `monitor`, of `scale`, and waits for it to take its size there."""
        x0, y0, _, _ = monitor_box(monitor)
        self.session.tool("xdotool", "windowmove", str(self.wid), str(x0 + 300), str(y0 + 200),
                          check=True)
        size = (CLIENT[0] * scale, CLIENT[1] * scale)
        wait_until(lambda: tuple(self.session.geometry(self.wid)[2:]) == size, 30,
                   f"the window to be {size[0]}x{size[1]} on monitor {monitor[0]}")
        return size

    def assert_sized_for(self, wid, client, scale, what):
        """The window is its layout's size at `scale`, and its size hints say so."""
        size = (client[0] * scale, client[1] * scale)
        self.assertEqual(tuple(self.session.geometry(wid)[2:]), size, f"{what}'s size")
        self.assertEqual(size_hints(self.session, wid), (size, size), f"{what}'s size hints")

    def main_window_shown(self, scale):
        """A screenshot once the main window shows the picture made for `scale` pixel for pixel
        and START drawn at its bottom, or None."""
        x, y, width, height = self.session.geometry(self.wid)
        shot = self.session.screenshot("main-window")
        side = 224 * scale
        if differs(shot.crop((x, y, x + side, y + side)), RENDERS[scale]):
            return None
        # START fills the bottom of the window, drawn: not the plain window behind it.
        strip = shot.crop((x, y + side, x + width, y + height))
        return shot if len(strip.getcolors(1 << 16) or []) > 8 else None

    def work_area_of(self, monitor):
        """The monitor's part of the desktop's work area."""
        left, top, width, height = self.session.work_area()
        x0, y0, x1, y1 = monitor_box(monitor)
        return max(x0, left), max(y0, top), min(x1, left + width), min(y1, top + height)

    def assert_centred_on(self, wid, monitor, size):
        x, y, width, height = self.session.geometry(wid)
        self.assertEqual((width, height), size)
        left, top, right, bottom = self.work_area_of(monitor)
        where = f"window at {(x, y, width, height)}, monitor {monitor[0]}'s work area " \
                f"{(left, top, right, bottom)}"
        self.assertLessEqual(abs(x - (left + (right - left - width) // 2)), 1, where)
        self.assertLessEqual(abs(y - (top + (bottom - top - height) // 2)), 1, where)


class TwoMonitorsTest(TwoMonitorsSteps, ProgramInXTestCase):
    def test_the_main_window_opens_centred_on_the_monitor_under_the_pointer(self):
        for name, desktop in {"side by side": SIDE_BY_SIDE,
                              "one above the other": ONE_ABOVE_THE_OTHER}.items():
            self.open_session(desktop)
            for monitor in self.monitors:
                with self.subTest(desktop=name, pointer_on=monitor[0]):
                    x0, y0, x1, y1 = monitor_box(monitor)
                    self.start_with_pointer_at((x0 + 10, y1 - 10))
                    self.assert_centred_on(self.wid, monitor, CLIENT)
                    self.end_program()
        # The pointer over neither monitor (below the left one, which is the shorter): the
        # primary one.
        self.open_session(SIDE_BY_SIDE)
        with self.subTest(desktop="side by side", pointer_on="none"):
            self.start_with_pointer_at((100, 1060))
            self.assert_centred_on(self.wid, self.monitors[0], CLIENT)
            self.end_program()

    def test_twice_the_density_on_one_monitor(self):
        # Qt names the screens after the monitors: the right one at twice the density. The
        # window is twice the size there, crisp (its picture the twice-size render pixel for
        # pixel), and on one monitor only.
        self.open_session(SIDE_BY_SIDE, {"QT_SCREEN_SCALE_FACTORS": "R=2;L=1"})
        right = self.monitors[0]
        self.start_with_pointer_at((2000, 500))
        self.assert_centred_on(self.wid, right, (CLIENT[0] * 2, CLIENT[1] * 2))
        x, y = self.origin
        shown = self.session.screenshot("dense").crop((x, y, x + 448, y + 448))
        save(shown, SHOTS, "two-monitors-dense-window")
        frame0 = Image.open(ASSETS / "frame0@2x.png").convert("RGB")
        self.assertFalse(differs(shown, frame0), "the picture is not the twice-size render")

    def shown_picture(self, size):
        """The window's picture as the screen shows it, `size` pixels a side."""
        x, y = self.session.geometry(self.wid)[:2]
        return self.session.screenshot("moved").crop((x, y, x + size, y + size))

    def button_strip(self, width, height, scale):
        """The bottom 33 layout pixels of the window as the screen shows them: START's."""
        x, y = self.session.geometry(self.wid)[:2]
        return self.session.screenshot("moved-button").crop(
            (x, y + 224 * scale, x + width, y + height))

    def test_moved_between_densities_the_window_takes_each_monitors_size(self):
        # A laptop at 200 % beside a monitor at 100 %: opened on the plain one and moved across
        # and back, the window is the size of its layout at each density and shows all of itself,
        # its picture the render made for that density pixel for pixel.
        self.open_session(SIDE_BY_SIDE, {"QT_SCREEN_SCALE_FACTORS": "R=2;L=1"})
        right, left = self.monitors
        self.start_with_pointer_at((200, 200))
        self.assert_centred_on(self.wid, left, CLIENT)
        renders = {1: Image.open(ASSETS / "frame0.png").convert("RGB"),
                   2: Image.open(ASSETS / "frame0@2x.png").convert("RGB")}
        for monitor, scale in ((left, 1), (right, 2), (left, 1)):
            with self.subTest(monitor=monitor[0]):
                width, height = self.move_to(monitor, scale)
                self.assert_sized_for(self.wid, CLIENT, scale, "the main window")
                shown = wait_until(
                    lambda: (lambda picture: picture if not differs(picture, renders[scale])
                             else None)(self.shown_picture(224 * scale)),
                    10, f"the picture made for {scale}x on monitor {monitor[0]}")
                save(shown, SHOTS, f"moved-to-{monitor[0]}-{scale}x")
                # START fills the bottom of the window, drawn: not the plain window behind it.
                strip = self.button_strip(width, height, scale)
                save(strip, SHOTS, f"moved-to-{monitor[0]}-{scale}x-start")
                self.assertGreater(len(strip.getcolors(1 << 16) or []), 8,
                                   f"no START drawn at the bottom of the window at {scale}x")
        self.assertEqual(self.session.program_stderr(), "")

    def test_a_second_monitor_past_the_scale_bound_is_refused(self):
        # The window may be moved to any monitor: one whose scale would make it larger than a
        # window may be is refused at start-up, though the window would open on the other.
        self.open_session(SIDE_BY_SIDE, {"QT_SCREEN_SCALE_FACTORS": "R=1;L=2000"})
        self.session.tool("xdotool", "mousemove", "2000", "500", check=True)
        program = self.session.start(BINARY)
        self.assertEqual(wait_for_exit(program, 30), 1, self.session.program_stderr())
        lines = [line for line in self.session.program_stderr().splitlines()
                 if line.startswith("nupera-bench:")]
        self.assertEqual(len(lines), 1, self.session.program_stderr())
        self.assertRegex(lines[0], r"^nupera-bench: scale the windows failed: "
                         r"QT_SCREEN_SCALE_FACTORS=R=1;L=2000: at a scale of 2000 the window "
                         r"Form1 would be \d+x\d+ pixels, more than a window may have")

    def test_the_version_window_opens_over_the_main_window_on_its_monitor(self):
        self.open_session(SIDE_BY_SIDE)
        right, left = self.monitors
        self.start_with_pointer_at((200, 200))
        self.assert_centred_on(self.wid, left, CLIENT)

        # Dragged by its picture from the left monitor well into the right one.
        x, y, width, height = self.session.drag(self.wid, self.at(ON_PICTURE), (1900, 600))
        self.assertTrue(inside((x, y, x + width, y + height), monitor_box(right)),
                        f"the drag left the main window at {(x, y)}, not on the right monitor")
        self.origin = (x, y)

        wid = self.open_version_window()
        x, y, width, height = self.session.geometry(wid)
        self.assertEqual((width, height), VERSION_CLIENT)
        main_x, main_y, main_width, main_height = self.session.geometry(self.wid)
        where = f"version window at {(x, y)}, main window at {(main_x, main_y)}"
        self.assertLessEqual(abs((x + width // 2) - (main_x + main_width // 2)), 1, where)
        self.assertLessEqual(abs((y + height // 2) - (main_y + main_height // 2)), 1, where)
        frame_left, frame_right, frame_top, frame_bottom = self.session.frame_extents(wid)
        self.assertTrue(inside((x - frame_left, y - frame_top, x + width + frame_right,
                                y + height + frame_bottom), monitor_box(right)),
                        f"the version window straddles the monitors: {where}")
        shot = wait_until(lambda: self.version_window_drawn((x, y)), 10,
                          "the version window to be drawn")
        save(shot.crop((main_x - 40, main_y - 40, main_x + main_width + 40,
                        main_y + main_height + 40)), SHOTS, "two-monitors-version-window")
        self.session.key("Escape")
        self.wait_closed(wid)
        self.assertEqual(self.session.program_stderr(), "")

    # Where each window goes on each monitor, clear of the other window wherever that is.
    PLACES = {("main", "R"): (1400, 100), ("version", "R"): (2300, 400),
              ("main", "L"): (100, 100), ("version", "L"): (600, 500)}
    # Each window moved across in turn, the version window open: the monitor it goes to, and
    # then the scale of the main window and of the version window.
    MOVES_WITH_THE_VERSION_WINDOW = [
        ("version", "R", 1, 2),
        ("main", "R", 2, 2),
        ("version", "L", 2, 1),
        ("main", "L", 1, 1),
        ("version", "R", 1, 2),
    ]

    def test_with_the_version_window_open_each_window_takes_its_monitors_density(self):
        # The version window is modal: moved to either monitor, each window is the size of its
        # layout at that monitor's density, says so in its size hints, and shows all of itself
        # there pixel for pixel, the version window still in front; the main window still takes
        # no click, and the version window's OK closes it where it now is.
        self.open_session(SIDE_BY_SIDE, DENSITIES)
        self.start_with_pointer_at((200, 200))
        version = self.open_version_window()
        wids = {"main": self.wid, "version": version}
        clients = {"main": CLIENT, "version": VERSION_CLIENT}
        for moved, monitor, main_scale, version_scale in self.MOVES_WITH_THE_VERSION_WINDOW:
            with self.subTest(moved=moved, to=monitor):
                scales = {"main": main_scale, "version": version_scale}
                size = tuple(v * scales[moved] for v in clients[moved])
                self.move_window(wids[moved], self.PLACES[(moved, monitor)], size)
                for window, wid in wids.items():
                    self.assert_sized_for(wid, clients[window], scales[window], f"the {window}"
                                          f" window at {scales[window]}x")
                wait_until(lambda: self.main_window_shown(main_scale), 10,
                           f"the main window to show all of itself at {main_scale}x")
                x, y = self.session.geometry(version)[:2]
                shot = wait_until(lambda: self.version_window_drawn((x, y), version_scale), 10,
                                  f"the version window to show all of itself at {version_scale}x")
                for window, wid in wids.items():
                    left, right, top, bottom = self.session.frame_extents(wid)
                    wx, wy, width, height = self.session.geometry(wid)
                    save(shot.crop((wx - left - 20, wy - top - 20, wx + width + right + 20,
                                    wy + height + bottom + 20)), SHOTS,
                         f"version-window-open-{moved}-moved-to-{monitor}-{window}")
                stacking = self.session.property("root", "_NET_CLIENT_LIST_STACKING")
                stacked = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", stacking)]
                self.assertGreater(stacked.index(version), stacked.index(self.wid),
                                   "the main window is stacked above the version window")
                if (moved, monitor) == ("main", "R"):
                    # START, twice the size, takes no click while the version window is open.
                    self.session.click(*self.at((ON_START[0] * 2, ON_START[1] * 2),
                                                self.session.geometry(self.wid)[:2]))
                    self.assert_stays_still(1.0, "a pass started under the version window")
        x, y = self.session.geometry(version)[:2]
        self.session.click(*self.at((VERSION_OK[0] * 2, VERSION_OK[1] * 2), (x, y)))
        self.wait_closed(version)
        self.assertEqual(self.session.program_stderr(), "")


class MonitorDensity(Density):
    """A monitor's density, as the frames of a pass look at it there."""

    def __repr__(self):
        return f"a monitor at {self.scale}x"


class PassesOnTwoMonitorsTest(TwoMonitorsSteps, LiveFramesSteps, unittest.TestCase):
    """A pass on the plain monitor, the window moved to the dense one, a pass there, and back."""

    def result_line(self, picture, density, name):
        """The score the result line shows (by OCR) and where its ink lies in layout pixels: its
        right, top and bottom edges."""
        frame2 = density.frames[2]
        _, box = ink_box(picture, frame2, density)
        self.assertIsNotNone(box, f"{name}: no result line")
        text = read_result_line(picture, name, density.scale)
        # The star, thin in a long score narrowed to fit, is not read reliably.
        read = re.match(r"^(\d{4,})杯たべたよ", text)
        self.assertIsNotNone(read, f"{name}: the result line reads {text!r}")
        scale = density.scale
        return read[1], (box[2] / scale, (box[1] + density.label_rows[0]) / scale,
                      (box[3] + density.label_rows[0]) / scale)

    def assert_result_line_as_before(self, before, now, where):
        """The same score in the same place, whatever the density."""
        self.assertEqual(now[0], before[0], f"{where}: the score reads otherwise")
        for edge, was, is_now in zip(("right", "top", "bottom"), before[1], now[1]):
            self.assertLessEqual(abs(is_now - was), 1.0, f"{where}: the score's {edge} edge is"
                                 f" at {is_now} layout pixels, was at {was}")

    def test_a_pass_on_either_monitor_shows_whole_frames_and_the_score_in_its_place(self):
        self.open_session(SIDE_BY_SIDE, DENSITIES)
        right, left = self.monitors
        self.start_with_pointer_at((200, 200))
        densities = {1: MonitorDensity("1", 1, "", exact=True),
                     2: MonitorDensity("2", 2, "@2x", exact=True)}
        last = None  # the last pass's result line and where it was shown
        for number, (monitor, scale) in enumerate(((left, 1), (right, 2), (left, 1))):
            density = densities[scale]
            name = f"pass-{number}-on-{monitor[0]}-{scale}x"
            with self.subTest(monitor=monitor[0], scale=scale):
                if last is not None:
                    self.move_to(monitor, scale)
                    self.assert_sized_for(self.wid, CLIENT, scale, "the main window")
                    # The last pass's score, shown anew at this density where it was.
                    moved = wait_until(
                        lambda: (lambda shown: shown if frames_shown(shown, density)[0] == [2]
                                 else None)(self.client_picture(self.wid)),
                        10, f"frame 2 made for {scale}x on monitor {monitor[0]}")
                    save(moved, SHOTS, f"{name}-moved")
                    self.assert_ends_on_frame_two_with_the_score(density, moved, f"{name}-moved")
                    self.assert_result_line_as_before(
                        last, self.result_line(moved, density, f"{name}-moved"),
                        f"{name}-moved.png")
                before, during, after = self.watch_a_pass(density, self.wid, name)
                self.assert_live_frames(density, before, during, name)
                self.assert_ends_on_frame_two_with_the_score(density, after, name)
                text, edges = self.result_line(after, density, f"{name}-after")
                if last is not None:
                    self.assert_result_line_as_before((text, last[1]), (text, edges),
                                                      f"{name}-after.png")
                last = text, edges
        self.assertEqual(self.session.program_stderr(), "")


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
