# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""A pass's frames on Wayland as the screen shows them. While a pass runs, the picture area and
the result line are sub-surfaces of the window that the compositor shows over it; after the pass
the toolkit paints the window again and they go. Screenshots taken during one pass show exactly
one of the three pictures, the count over it, nothing else; after it, frame 2 and the score, and
the window takes input again. At fractional scales (1.25, 1.5) the sub-surfaces cover the device
pixels the toolkit paints the area into, and a look at frame 0 during the pass is the toolkit's
own painting of it before the pass, pixel for pixel, but for the count's ink."""

import math
import os
import re
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image, ImageChops

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ACCESSIBLE_ENV, AccessibilityBus, ReadOut  # noqa: E402
from test_main_window import INK_DIFFERENCE, read_result_line  # noqa: E402
from wayland_session import KWinSession, MutterSession, WestonSession, find_picture  # noqa: E402
from xsession import (  # noqa: E402
    BINARY, CLIENT, LOOK_INTERVAL, WINDOW_TITLE, differs, save, wait_for_pass_to_start,
    wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
APP = ReadOut.APP
# In layout pixels, from the window's top-left corner.
PICTURE_SIDE = 224
LABEL_ROWS = (184, 217)
ON_PICTURE = (60, 60)
ON_START = (112, 240)
# Looks at a pass: at least this many, until two pictures have shown.
SHOTS_PER_PASS = 6
# The most of its box a count's ink covers: a digit's strokes take a third of it or less.
MAX_INK_SHARE = 0.6
# How long into a pass the counts it shows are looked at.
COUNT_SETTLING = 0.5
# Pixels of ink a count's text has at least at 1x (one digit has some 150).
MIN_COUNT_INK = 60
# Under the toolkit's smooth scaling: the mean difference from a picture scaled bilinearly
# (some 0.5 for the picture shown, 3 and more for the other two).
SCALED_TOLERANCE = 1.0


def pictures_at(scale):
    """The three pictures as the window shows them at this scale factor, as arrays."""
    side = round(PICTURE_SIDE * float(scale))
    pictures = []
    for number in range(3):
        if scale == "1":
            picture = Image.open(ASSETS / f"frame{number}.png").convert("RGB")
        else:
            # In colours, not the file's palette, which PIL would scale by the nearest pixel.
            picture = Image.open(ASSETS / f"frame{number}@2x.png").convert("RGB")
            if scale != "2":
                picture = picture.resize((side, side), Image.BILINEAR)
        pictures.append(np.asarray(picture, dtype=np.int16))
    return pictures


class Window:
    """The main window's client area on the screen at a scale factor: where things are in it
    in device pixels, and what the pictures look like there."""

    def __init__(self, origin, scale):
        self.origin = origin
        self.scale = scale
        self.factor = float(scale)
        # Whole device pixels a layout pixel: the compositor shows the frames' buffers as they
        # are drawn, and a screenshot shows the pictures pixel for pixel.
        self.exact = self.factor.is_integer()
        self.pictures = pictures_at(scale)
        self.side = self.pictures[0].shape[0]
        self.label_rows = tuple(round(row * self.factor) for row in LABEL_ROWS)

    def at(self, point):
        return (self.origin[0] + round(point[0] * self.factor),
                self.origin[1] + round(point[1] * self.factor))

    def box(self, left, top, right, bottom):
        """A box in layout pixels of the window, on the screen."""
        return (*self.at((left, top)), *self.at((right, bottom)))

    def covering_box(self, left, top, right, bottom):
        """The device pixels a box in layout pixels touches, within the window, on the
        screen: where the toolkit paints what lies in it."""
        width, height = (round(side * self.factor) for side in CLIENT)
        x, y = self.origin
        return (x + math.floor(left * self.factor), y + math.floor(top * self.factor),
                x + min(math.ceil(right * self.factor), width),
                y + min(math.ceil(bottom * self.factor), height))

    def picture_area(self, screen):
        x, y = self.origin
        return np.asarray(screen.crop((x, y, x + self.side, y + self.side)), dtype=np.int16)

    def picture_shown(self, screen):
        """Which picture (0, 1, 2) the picture area shows outside the result line's rows, or
        None: pixel for pixel at a whole scale, else within the smooth scaling's tolerance."""
        shown = self.picture_area(screen)
        top, bottom = self.label_rows
        matches = []
        for number, picture in enumerate(self.pictures):
            gap = np.abs(shown - picture)
            gap[top:bottom] = 0
            if self.exact:
                if not gap.any():
                    matches.append(number)
            elif gap.sum() / (gap.size - gap[top:bottom].size) < SCALED_TOLERANCE:
                matches.append(number)
        return matches[0] if len(matches) == 1 else None

    def count_ink(self, screen, number):
        """Which pixels of the result line's rows are the text's ink over picture `number`."""
        top, bottom = self.label_rows
        darker = (self.pictures[number] - self.picture_area(screen))[top:bottom]
        return darker.max(axis=-1) > INK_DIFFERENCE

    def result_line_ink(self, screen, number):
        """The result line's rows against picture `number` beneath: how many pixels are the
        text's ink (darker than the picture), how many are lighter than it in some colour, and
        the box (in the rows) of every pixel that differs at all and of the ink."""
        top, bottom = self.label_rows
        darker = (self.pictures[number] - self.picture_area(screen))[top:bottom]
        ink = darker.max(axis=-1) > INK_DIFFERENCE
        lighter = int((darker.min(axis=-1) < 0).sum())
        return int(ink.sum()), lighter, bounds(darker.any(axis=-1)), bounds(ink)


def bounds(mask):
    """The box (left, top, right, bottom) of a mask's set pixels, or None."""
    ys, xs = np.nonzero(mask)
    return (int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1) if xs.size \
        else None


class PassFrames:
    """For a test case with self.session and self.window (a Window): a pass's frames looked at
    on the screen."""

    def window_picture(self):
        x, y = self.window.origin
        width, height = (round(side * self.window.factor) for side in CLIENT)
        return self.session.screenshot("window").crop((x, y, x + width, y + height))

    def park(self):
        """The pointer away from the window: the compositor draws it into the picture."""
        self.session.tool("xdotool", "mousemove", str(self.session.width - 1), "0", check=True)

    def start_pass(self):
        """Clicks START and waits until the window shows the pass; yields the whole screen as
        it was before."""
        before = self.session.screenshot("before-pass")
        self.session.click(*self.window.at(ON_START))
        self.park()
        x, y = self.window.origin
        wait_for_pass_to_start(lambda: self.session.screenshot("pass"), before,
                               (x, y, x + self.window.side, y + self.window.side))
        return before

    def watch_pass(self, name, before, painted=None):
        """Screenshots of the running pass, at least SHOTS_PER_PASS of them and until two
        different pictures have shown; each checked as it is taken. Yields the pictures shown.
        painted: the screen as the toolkit painted frame 0 with the result line empty, to which
        a look at frame 0 is compared; with it, the looks go on until frame 0 has shown."""
        shown = []
        self.painted = painted
        # The counts shown from a moment after the start on: the count goes on advancing, not
        # only in the pass's first frames.
        counts = set()
        settled = time.monotonic() + COUNT_SETTLING

        def look():
            screen = self.session.screenshot("during")
            shown.append(self.check_frame(screen, before, f"{name}-{len(shown)}"))
            if time.monotonic() >= settled:
                counts.add(self.window.count_ink(screen, shown[-1]).tobytes())
            return (len(shown) >= SHOTS_PER_PASS and len(set(shown)) >= 2 and len(counts) >= 2
                    and (painted is None or 0 in shown))
        wait_until(look, 10, "two different pictures and two different counts (and frame 0,"
                   " where it is compared) to show during the pass", interval=0.02)
        return shown

    def check_frame(self, screen, before, name):
        """One look at a running pass: the picture area shows exactly one of the pictures, the
        result line a count over it, the window's last column as the toolkit paints it."""
        window = self.window
        number = window.picture_shown(screen)
        if number is None:
            save(screen, SHOTS, f"{name}-screen")
        self.assertIsNotNone(number, f"no picture shows whole during the pass: {name}-screen.png")
        ink, lighter, differing, inked = window.result_line_ink(screen, number)
        if ink < MIN_COUNT_INK * window.factor ** 2:
            save(screen, SHOTS, f"{name}-screen")
            self.fail(f"the result line shows no count ({ink} pixels of ink): {name}-screen.png")
        # Glyphs, not a band: the strokes of a count cover well under half of their box.
        inked_area = (inked[2] - inked[0]) * (inked[3] - inked[1])
        if ink > MAX_INK_SHARE * inked_area:
            save(screen, SHOTS, f"{name}-screen")
            self.fail(f"the result line is {ink} dark pixels in a box of {inked_area}: a band,"
                      f" not a count over the picture: {name}-screen.png")
        if number == 0 and self.painted is not None:
            self.check_against_toolkit(screen, self.painted, inked, name)
        if window.exact:
            # The dark text alone over the picture: it only darkens it, and no pixel beside its
            # glyphs differs from it.
            grown = (inked[0] - 1, inked[1] - 1, inked[2] + 1, inked[3] + 1)
            inside = (grown[0] <= differing[0] and grown[1] <= differing[1]
                      and differing[2] <= grown[2] and differing[3] <= grown[3])
            if lighter or not inside:
                save(screen, SHOTS, f"{name}-screen")
            self.assertEqual(lighter, 0, f"{lighter} pixels of the result line are lighter than"
                             f" the picture beneath: {name}-screen.png")
            self.assertTrue(inside, f"the result line's rows differ from the picture at"
                            f" {differing}, beyond the text's ink at {inked}: {name}-screen.png")
            # The column right of the picture, outside the result line: the window's colour.
            column = window.box(PICTURE_SIDE, 0, CLIENT[0], LABEL_ROWS[0])
            self.assertFalse(differs(screen.crop(column), before.crop(column)),
                             f"the window's last column changed during the pass: {name}")
        return number

    def check_against_toolkit(self, screen, painted, inked, name):
        """Frame 0 during the pass against the toolkit's painting of it before the pass (frame
        0, the result line empty): the same pixels over the whole picture area, the window's
        last column and the result line's rows with it, but for the count's ink (and the pixel
        around it, where the compositor's blending of the text may round otherwise than the
        toolkit's). A picture moved by a fraction of a pixel, or scaled afresh, differs all
        over."""
        window = self.window
        left, top, right, bottom = window.covering_box(0, 0, CLIENT[0], PICTURE_SIDE)
        shown = np.asarray(screen.crop((left, top, right, bottom)), dtype=np.int16)
        toolkit = np.asarray(painted.crop((left, top, right, bottom)), dtype=np.int16)
        differing = np.abs(shown - toolkit).max(axis=-1) > 0
        # The ink's box, from the result line's rows to the picture area's, grown by a pixel.
        rows = window.label_rows[0] - (top - window.origin[1])
        differing[max(rows + inked[1] - 1, 0): rows + inked[3] + 1,
                  max(inked[0] - 1, 0): inked[2] + 1] = False
        if differing.any():
            save(screen, SHOTS, f"{name}-screen")
            save(painted, SHOTS, f"{name}-before")
        self.assertFalse(differing.any(),
                         f"{int(differing.sum())} pixels of frame 0 outside the count's ink, in"
                         f" {bounds(differing)} of the picture area, differ from the toolkit's"
                         f" painting of it: {name}-screen.png against {name}-before.png")


class WestonFrames(PassFrames):
    """The program on weston, whose scene graph says where the sub-surfaces are."""

    def start_program(self, scale="1", env=None):
        self.session = WestonSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        if env is not None:
            self.bus = AccessibilityBus(self.session).__enter__()
            self.addCleanup(self.bus.__exit__, None, None, None)
        self.program = self.session.start(BINARY, env=dict(env or {}, QT_SCALE_FACTOR=scale))
        main = self.session.find_view(WINDOW_TITLE)
        self.session.park_pointer()
        self.session.wait_painted(main)
        self.window = Window(main["box"][:2], scale)
        left, top, right, bottom = main["box"]
        self.assertEqual((right - left, bottom - top),
                         tuple(round(side * self.window.factor) for side in CLIENT))

    def park(self):
        self.session.park_pointer(settle=False)

    def sub_surfaces(self):
        """The program's sub-surfaces that weston shows: their boxes on the screen, sorted.
        (weston 14 keeps listing a sub-surface once its buffer is taken away, as not mapped.)"""
        return sorted(view["box"] for view in self.session.program_views("wl_subsurface")
                      if view["shown"])

    def assert_frames_on_sub_surfaces(self):
        """The picture area and the result line are sub-surfaces, each where it belongs."""
        expected = sorted([self.window.covering_box(0, 0, CLIENT[0], PICTURE_SIDE),
                           self.window.covering_box(0, LABEL_ROWS[0], CLIENT[0], LABEL_ROWS[1])])
        self.assertEqual(self.sub_surfaces(), expected,
                         "the pass's frames are not on sub-surfaces where they belong")

    def open_menu(self):
        """Right-clicks on the picture; yields the popup menu's box once weston shows it."""
        self.session.click(*self.window.at(ON_PICTURE), button=3)
        return wait_until(lambda: self.popups(), 30, "the popup menu")[0]

    def popups(self):
        # weston lists a popup before it has a size and place: until then its box is empty.
        return [view["box"] for view in self.session.program_views("xdg_popup")
                if view["box"] and view["box"][2] > view["box"][0]]


class FramesOnWestonTest(WestonFrames, unittest.TestCase):
    """Looks at one pass at a scale factor."""

    def check_mid_pass_frames(self, scale):
        self.start_program(scale)
        # Before its first pass the window shows frame 0 and an empty result line.
        before = self.start_pass()
        shown = self.watch_pass(f"weston-scale-{scale}-during", before, painted=before)
        self.assert_frames_on_sub_surfaces()
        save(self.window_picture(), SHOTS, f"weston-scale-{scale}-during")
        print(f"scale {scale}: pictures shown {shown}")
        self.assertIsNone(self.program.poll(), "the program ended during the pass")

    def test_at_scale_1_the_frames_show_pixel_for_pixel(self):
        self.check_mid_pass_frames("1")

    def test_at_scale_2_the_frames_show_the_twice_size_pictures_pixel_for_pixel(self):
        self.check_mid_pass_frames("2")


# The fractional scale factors a pass is looked at under on weston: the picture area and the
# result line are not on whole device pixels (225 × 1.25 is 281.25).
FRACTIONAL_SCALES = ("1.25", "1.5")


def _check_at(scale):
    def test(self):
        self.check_mid_pass_frames(scale)
    return test


for _scale in FRACTIONAL_SCALES:
    setattr(FramesOnWestonTest, f"test_at_scale_{_scale.replace('.', '_')}_the_frames_show_as_the"
            "_toolkit_paints_them", _check_at(_scale))


class AfterThePassOnWestonTest(WestonFrames, unittest.TestCase):
    """At 1x, with the accessibility bus up, which tells when a pass has ended."""

    def setUp(self):
        self.start_program(env=ACCESSIBLE_ENV)

    def end_of_pass(self, name):
        """Waits for the score; yields it and the screen once it has settled."""
        score = self.bus.wait_for_score(APP)
        self.session.wait_settled()
        screen = self.session.screenshot("result")
        save(self.window_picture(), SHOTS, name)
        return score, screen

    def check_result(self, score, screen, before, name):
        """Frame 2 and the score as the toolkit paints them, nothing of the frames over them."""
        self.assertEqual(self.sub_surfaces(), [], "the frames' sub-surfaces stay after the pass")
        self.assertEqual(self.window.picture_shown(screen), 2,
                         f"the window does not show frame 2 after the pass: {name}.png")
        column = self.window.box(PICTURE_SIDE, 0, CLIENT[0], LABEL_ROWS[0])
        self.assertFalse(differs(screen.crop(column), before.crop(column)),
                         "the window's last column changed")
        self.assertRegex(score, r"^\d+杯たべたよ☆$")
        # Read up to the bowl: the star reaches into the last column, which is left out.
        count = score.partition("杯")[0]
        read = read_result_line(self.window_picture(), f"{name}-line")
        self.assertTrue(read.startswith(count + "杯"),
                        f"the result line reads {read!r}, not the score the program tells"
                        f" ({score!r}): {name}.png")

    def test_after_a_pass_the_window_shows_the_score_and_takes_input_again(self):
        before = self.start_pass()
        self.watch_pass("weston-first-pass", before)
        self.assert_frames_on_sub_surfaces()
        score, screen = self.end_of_pass("weston-first-result")
        self.check_result(score, screen, before, "weston-first-result")

        # The right button on the picture opens the menu at the pointer; Escape closes it.
        menu = self.open_menu()
        pointer = self.window.at(ON_PICTURE)
        self.assertLessEqual(abs(menu[0] - pointer[0]), 3, f"menu at {menu}, pointer {pointer}")
        self.assertLessEqual(abs(menu[1] - pointer[1]), 3, f"menu at {menu}, pointer {pointer}")
        save(self.session.screenshot("menu").crop((menu[0] - 40, menu[1] - 40, menu[2] + 40,
                                                   menu[3] + 40)), SHOTS, "weston-menu-after-pass")
        self.session.key("Escape")
        wait_until(lambda: not self.popups(), 30, "the popup menu to close")
        self.park()
        self.session.wait_settled()

        # START again: live frames on the sub-surfaces once more, and a new score.
        again = self.start_pass()
        self.watch_pass("weston-second-pass", again)
        self.assert_frames_on_sub_surfaces()
        score, screen = self.end_of_pass("weston-second-result")
        self.check_result(score, screen, before, "weston-second-result")
        self.assertIsNone(self.program.poll())
        self.assertEqual(self.session.program_stderr(), "")

    def test_clicks_on_the_picture_during_a_pass_open_no_menu_afterwards(self):
        before = self.start_pass()
        self.assert_frames_on_sub_surfaces()  # what the clicks land on
        for button in (3, 1, 3):
            self.session.click(*self.window.at(ON_PICTURE), button=button)
        self.park()
        # Still running after the clicks: once the pointer is off the picture, it goes on.
        def picture_whole():
            self.assertEqual(self.popups(), [], "a click during the pass opened the menu")
            return self.window.picture_shown(self.session.screenshot("clicked")) is not None
        wait_until(picture_whole, 30, "the picture to show whole again, the pointer off it")
        self.watch_pass("weston-clicked-pass", before)
        self.end_of_pass("weston-clicked-result")
        # A fixed watch: that no menu and no second pass come is what is checked.
        still = self.window_picture()
        watched_until = time.monotonic() + 1.5
        while time.monotonic() < watched_until:
            self.assertEqual(self.popups(), [], "a click made during the pass opened the menu")
            self.assertFalse(differs(self.window_picture(), still),
                             "a click made during the pass acted after it")
            time.sleep(LOOK_INTERVAL)
        # A click now opens it.
        self.open_menu()


class FramesOnOtherCompositors(PassFrames):
    """mutter and KWin tell a client nothing of its windows: the window is found by its
    picture, at 1x."""

    SESSION = None
    NAME = None  # the screenshots' names begin with it

    def setUp(self):
        self.session = self.SESSION().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.park()
        self.program = self.session.start(BINARY)
        frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        origin = wait_until(lambda: find_picture(self.session.screenshot("find"), frame0), 30,
                            "the main window showing frame 0", interval=0.2)
        self.window = Window(origin, "1")

    def test_at_scale_1_the_frames_show_pixel_for_pixel(self):
        before = self.start_pass()
        shown = self.watch_pass(f"{self.NAME}-during", before)
        save(self.window_picture(), SHOTS, f"{self.NAME}-during")
        print(f"pictures shown {shown}")
        self.assertIsNone(self.program.poll(), "the program ended during the pass")


class FramesOnMutterTest(FramesOnOtherCompositors, unittest.TestCase):
    SESSION = MutterSession
    NAME = "mutter"


class FramesOnKWinTest(FramesOnOtherCompositors, unittest.TestCase):
    SESSION = KWinSession
    NAME = "kwin"


# The requests the program made and the events it took, as libwayland-client prints them under
# WAYLAND_DEBUG: object#id.message(arguments), a request after "->".
_MESSAGE = re.compile(r"(?P<request>-> )?(?P<interface>\w+)#(?P<id>\d+)\.(?P<message>\w+)"
                      r"\((?P<arguments>.*)\)\s*$")
_OBJECT = re.compile(r"(?:new id )?(\w+)#(\d+)")


def wayland_messages(log):
    """The messages in a WAYLAND_DEBUG log: (request or not, object, message, arguments), each
    object as interface#id and each argument as printed."""
    for line in log.splitlines():
        if found := _MESSAGE.search(line):
            arguments = [argument.strip() for argument in found["arguments"].split(",")] \
                if found["arguments"] else []
            yield (bool(found["request"]), f"{found['interface']}#{found['id']}",
                   found["message"], arguments)


class WindowSurfaces:
    """What the program asked of the compositor for its window's surfaces, read from its
    WAYLAND_DEBUG log: the surfaces' sub-surfaces, their viewports' sizes, the sizes of the
    buffers attached to each surface, and the fractional scale the compositor told."""

    def __init__(self, log):
        self.parents = {}      # sub-surface's surface -> its parent surface
        self.destinations = {}  # surface -> its viewport's destination, as last set
        self.attached = {}     # surface -> sizes of the buffers attached to it, in order
        self.scales = []       # the preferred fractional scales told, in 120ths
        buffers = {}
        viewports = {}
        for request, target, message, arguments in wayland_messages(log):
            objects = [_OBJECT.fullmatch(argument) for argument in arguments]
            names = [f"{found[1]}#{found[2]}" if found else None for found in objects]
            if request and message == "get_subsurface":
                self.parents[names[1]] = names[2]
            elif request and message == "get_viewport":
                viewports[names[0]] = names[1]
            elif request and message == "set_destination" and target in viewports:
                self.destinations[viewports[target]] = tuple(int(v) for v in arguments)
            elif request and message == "create_buffer":
                buffers[names[0]] = (int(arguments[2]), int(arguments[3]))
            elif request and message == "attach" and names and names[0] in buffers:
                self.attached.setdefault(target, []).append(buffers[names[0]])
            elif not request and message == "preferred_scale":
                self.scales.append(int(arguments[0]))


class FramesAtKWinsFractionalScaleTest(PassFrames, unittest.TestCase):
    """KWin 6 tells its clients its screen's fractional scale; the toolkit then draws its window
    in device pixels (281 x 321 at 1.25) that a viewport scales to the window's size (225 x
    257), and KWin shows that buffer by its nearest pixels, a column and a row of it twice
    here and there. A pass's frames go by sub-surfaces as large as the window, each scaled by a
    viewport of its own the same way (the program's Wayland log says so), and a look at frame 0
    during the pass is the toolkit's own painting of the window before it, pixel for pixel, but
    for the count's ink: a sub-surface of another size or place would show other pixels twice."""

    def check_at(self, scale):
        factor = float(scale)
        self.session = KWinSession(scale=scale).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.park()
        bare = self.session.screenshot("bare")
        self.program = self.session.start(BINARY, env={"WAYLAND_DEBUG": "client"})
        size = tuple(round(side * factor) for side in CLIENT)

        def window_box():
            box = ImageChops.difference(self.session.screenshot("find"), bare).getbbox()
            if box is None or abs(box[2] - box[0] - size[0]) > 1 \
                    or abs(box[3] - box[1] - size[1]) > 1:
                return None
            return box
        wait_until(window_box, 30, f"the main window, {size[0]} x {size[1]}, to show",
                   interval=0.2)
        self.session.wait_settled()
        box = window_box()
        painted = self.session.screenshot("painted")
        # The rows of the picture area the toolkit's buffer has above START, whichever of them
        # KWin shows twice; and the result line's rows, a row more each side.
        area = (box[0], box[1], box[2], box[1] + math.floor(PICTURE_SIDE * factor))
        label_top = math.floor(LABEL_ROWS[0] * factor) - 1
        label_bottom = math.ceil(LABEL_ROWS[1] * factor) + 1
        toolkit = np.asarray(painted.crop(area), dtype=np.int16)

        self.session.click(box[0] + round(ON_START[0] * factor),
                           box[1] + round(ON_START[1] * factor))
        self.park()
        wait_for_pass_to_start(lambda: self.session.screenshot("pass"), painted, area)
        looks = {"frame 0": 0, "others": 0}
        least_outside = [None]

        def look():
            screen = self.session.screenshot("during")
            shown = np.asarray(screen.crop(area), dtype=np.int16)
            differing = np.abs(shown - toolkit).max(axis=-1) > 0
            outside = differing.copy()
            outside[label_top:label_bottom] = False
            if outside.any():
                # Another picture, or frame 0 not as the toolkit paints it.
                looks["others"] += 1
                count = int(outside.sum())
                least_outside[0] = count if least_outside[0] is None \
                    else min(count, least_outside[0])
                return False
            ink = (toolkit - shown).max(axis=-1) > INK_DIFFERENCE
            inked = bounds(ink)
            if inked is None or int(ink.sum()) < MIN_COUNT_INK * factor ** 2:
                save(screen, SHOTS, f"kwin-{scale}-during-screen")
                self.fail(f"frame 0 shows no count during the pass: kwin-{scale}-during-screen"
                          ".png")
            beside = differing.copy()
            beside[inked[1] - 1: inked[3] + 1, max(inked[0] - 1, 0): inked[2] + 1] = False
            if beside.any():
                save(screen, SHOTS, f"kwin-{scale}-during-screen")
                save(painted, SHOTS, f"kwin-{scale}-painted")
            self.assertFalse(beside.any(), f"{int(beside.sum())} pixels of frame 0 beside the"
                             f" count's ink (at {inked}), in {bounds(beside)}, differ from the"
                             f" toolkit's painting: kwin-{scale}-during-screen.png against"
                             f" kwin-{scale}-painted.png")
            looks["frame 0"] += 1
            return looks["frame 0"] >= 2 and looks["others"] >= 2

        try:
            wait_until(look, 10, "two looks at frame 0 and two at other pictures during the"
                       " pass", interval=0.02)
        except AssertionError:
            save(self.session.screenshot("during"), SHOTS, f"kwin-{scale}-during-screen")
            save(painted, SHOTS, f"kwin-{scale}-painted")
            raise AssertionError(
                f"seen {looks}; the fewest pixels outside the result line that differed from"
                f" the toolkit's frame 0: {least_outside[0]} (kwin-{scale}-during-screen.png,"
                f" kwin-{scale}-painted.png)") from None
        print(f"scale {scale}: looks {looks}")
        self.assertIsNone(self.program.poll(), "the program ended during the pass")
        self.check_surfaces(scale)

    def check_surfaces(self, scale):
        surfaces = WindowSurfaces(self.session.program_stderr())
        self.assertIn(round(float(scale) * 120), surfaces.scales,
                      f"KWin told the program no fractional scale of {scale}")
        self.assertEqual(len(surfaces.parents), 2, "the picture area and the result line are"
                         f" not sub-surfaces of their own: {surfaces.parents}")
        windows = set(surfaces.parents.values())
        self.assertEqual(len(windows), 1, f"sub-surfaces of several surfaces: {surfaces.parents}")
        window = windows.pop()
        toolkit_buffers = set(surfaces.attached.get(window, []))
        self.assertEqual(len(toolkit_buffers), 1,
                         f"the toolkit's buffers for the window: {toolkit_buffers}")
        print(f"sub-surfaces {surfaces.parents}, scaled to {surfaces.destinations}, buffers"
              f" {toolkit_buffers}")
        for surface in surfaces.parents:
            self.assertEqual(surfaces.destinations.get(surface), CLIENT,
                             f"{surface}, a sub-surface of the window, is not scaled to its size")
            attached = surfaces.attached.get(surface, [])
            self.assertGreaterEqual(len(attached), 2,
                                    f"{surface}, a sub-surface, showed no frames of the pass")
            self.assertEqual(set(attached), toolkit_buffers,
                             f"{surface}'s buffers are not the size of the toolkit's")


# The fractional scales KWin is set to: the window's 225 x 257 pixels become 281.25 x 321.25 and
# 337.5 x 385.5 of them.
for _scale in FRACTIONAL_SCALES:
    setattr(FramesAtKWinsFractionalScaleTest,
            f"test_at_scale_{_scale.replace('.', '_')}_the_frames_show_as_the_toolkit_paints_them",
            lambda self, scale=_scale: self.check_at(scale))


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
