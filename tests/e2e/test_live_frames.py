# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The frames a pass puts on the screen, as the X server shows them: while the pass runs each
screenshot shows one whole frame picture with the running count over it, at every density and
on a 16-bit screen; after the pass the window shows frame 2 and the score however it is exposed
again."""

import math
import os
import re
import subprocess
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image, ImageChops

sys.path.insert(0, str(Path(__file__).parent))
from test_main_window import INK_DIFFERENCE, read_result_line  # noqa: E402
from xsession import (BINARY, CLIENT, XSession, client_pixmap_bytes,  # noqa: E402
                      compositing, composites_as_started, differs, looks_still, save,
                      wait_for_exit, wait_for_pass_to_end, wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
# In layout pixels: the frame picture, the result line's rows over it, and START.
PICTURE_SIDE = 224
LABEL_ROWS = (184, 217)
ON_START = (112, 240)
# How many looks at the window a pass is watched with, and how far apart.
MID_PASS_LOOKS = 8
MID_PASS_INTERVAL = 0.4
# Looks taken while the pass still runs, at the least (on a loaded machine the pass shows late).
MIN_MID_PASS_LOOKS = 3


class Density:
    """A row of the table: the program under QT_SCALE_FACTOR=factor, its frames drawn from the
    render named by suffix. exact: the frames are copied pixel for pixel; otherwise the toolkit
    scales them smoothly and they are compared tile by tile within a tolerance."""

    def __init__(self, factor, scale, suffix, exact):
        self.factor, self.scale, self.suffix, self.exact = factor, scale, suffix, exact
        self.side = round(PICTURE_SIDE * scale)
        self.client = (round(CLIENT[0] * scale), round(CLIENT[1] * scale))
        # The result line's rows in device pixels; a smoothly scaled picture's rows beside them
        # take some of the text's colour, so a row more on each side is left out there.
        margin = 0 if exact else 1
        self.label_rows = (math.floor(LABEL_ROWS[0] * scale) - margin,
                           math.ceil(LABEL_ROWS[1] * scale) + margin)
        self.frames = [self.frame(number) for number in range(3)]

    def frame(self, number):
        picture = Image.open(ASSETS / f"frame{number}{self.suffix}.png").convert("RGB")
        if picture.size != (self.side, self.side):
            picture = picture.resize((self.side, self.side), Image.BOX)
        return picture

    def __repr__(self):
        return f"QT_SCALE_FACTOR={self.factor}"


DENSITIES = [
    Density("1", 1, "", exact=True),
    Density("2", 2, "@2x", exact=True),
    # The toolkit's own path: a scale that is not whole.
    Density("1.5", 1.5, "@2x", exact=False),
]

# How far a smoothly scaled frame may be from the expected one: the mean difference over any
# tile of TILE × TILE device pixels. The toolkit's smoothing and the render scaled down here
# differ by up to about 10 on the thinnest lines; a tile of another frame's hand, spoon or
# mouth differs by 150 and more.
TILE = 8
TILE_TOLERANCE = 24


def pixels(image):
    return np.asarray(image, dtype=np.int16)


def without_label_rows(array, density):
    copy = array.copy()
    copy[density.label_rows[0]:density.label_rows[1]] = 0
    return copy


def worst_tile(a, b):
    """The largest mean difference over any tile, of two arrays of the same shape."""
    difference = np.abs(a - b).mean(axis=2)
    height, width = difference.shape
    rows, columns = height // TILE, width // TILE
    tiles = difference[:rows * TILE, :columns * TILE].reshape(rows, TILE, columns, TILE)
    return float(tiles.mean(axis=(1, 3)).max())


def frames_shown(picture, density):
    """The numbers of the frames that the picture (the window's client area) shows outside the
    result line's rows, and how far it is from each."""
    shown = without_label_rows(pixels(picture.crop((0, 0, density.side, density.side))), density)
    matches, distances = [], []
    for number, frame in enumerate(density.frames):
        expected = without_label_rows(pixels(frame), density)
        if density.exact:
            distance = int(np.count_nonzero(np.any(shown != expected, axis=2)))
            matches.append(distance == 0)
        else:
            distance = worst_tile(shown, expected)
            matches.append(distance < TILE_TOLERANCE)
        distances.append(distance)
    return [number for number, match in enumerate(matches) if match], distances


def ink_box(picture, frame, density):
    """Where the result line's rows differ from the frame beneath (the text's ink): how many
    pixels and their bounding box within the picture's columns, or None for no ink."""
    box = (0, density.label_rows[0], density.side, density.label_rows[1])
    shown = picture.convert("L").crop(box)
    beneath = frame.convert("L").crop(box)
    drawn = ImageChops.difference(shown, beneath).point(lambda v: 255 if v > INK_DIFFERENCE else 0)
    return drawn.histogram()[255], drawn.getbbox()


class LiveFramesSteps:
    """For a test case with self.session: the program started, its passes watched."""

    def start_window(self, density):
        program = self.session.start(BINARY, env={"QT_SCALE_FACTOR": density.factor})
        try:
            wid = self.session.find_window()
            self.session.wait_painted(wid)
            self.assertEqual(self.session.geometry(wid)[2:], density.client,
                             f"the window's size at {density}")
        except BaseException:
            self.end(program)
            raise
        return program, wid

    @staticmethod
    def end(program):
        """Ends the program, so that the next window looked for is the next program's."""
        program.terminate()
        wait_for_exit(program, 30)

    def client_picture(self, wid):
        x, y, width, height = self.session.geometry(wid)
        return self.session.screenshot("window").crop((x, y, x + width, y + height))

    def watch_a_pass(self, density, wid, name):
        """Clicks START and looks at the window MID_PASS_LOOKS times while the pass runs, then
        waits for it to end. Yields the start-up picture, the looks taken while the caption was
        neither the start-up one nor the last one (by their numbers), and the picture after the
        pass."""
        before = self.client_picture(wid)
        save(before, SHOTS, f"{name}-before")
        x, y = self.session.geometry(wid)[:2]
        self.session.click(x + round(ON_START[0] * density.scale),
                           y + round(ON_START[1] * density.scale))
        # Started once the picture above START changes: the button itself changes sooner, as the
        # pointer presses it and stays over it.
        above_start = (0, 0, before.width, density.side)
        wait_until(lambda: differs(self.client_picture(wid).crop(above_start),
                                   before.crop(above_start)), 30, "the pass to start",
                   interval=0.05)
        looks = []
        for number in range(MID_PASS_LOOKS):
            looks.append(self.client_picture(wid))
            save(looks[-1], SHOTS, f"{name}-look-{number}")
            time.sleep(MID_PASS_INTERVAL)

        # The animation runs: looks go on, while the pass does (its caption on START), until two
        # show different frames.
        caption_area = (0, density.side, density.client[0], density.client[1])
        running_caption = looks[0].crop(caption_area)

        def frames_seen():
            return {tuple(frames_shown(look, density)[0]) for look in looks
                    if not differs(look.crop(caption_area), running_caption)}

        def another_frame():
            if len(frames_seen()) > 1:
                return True
            looks.append(self.client_picture(wid))
            save(looks[-1], SHOTS, f"{name}-look-{len(looks) - 1}")
            return False
        wait_until(another_frame, 5, "a look showing another frame than the others: the "
                   f"animation seems frozen ({name}-look-*.png in {SHOTS})", interval=0.05)
        wait_for_pass_to_end(lambda: self.client_picture(wid))
        after = self.client_picture(wid)
        save(after, SHOTS, f"{name}-after")
        button = (0, density.side, density.client[0], density.client[1])
        first_caption, last_caption = before.crop(button), after.crop(button)
        during = {number: look for number, look in enumerate(looks)
                  if differs(look.crop(button), first_caption)
                  and differs(look.crop(button), last_caption)}
        if len(during) < MIN_MID_PASS_LOOKS:
            self.fail(f"only {len(during)} of {len(looks)} looks ({name}-look-*.png in {SHOTS})"
                      f" show START's caption of a running pass\n{self.session.describe()}")
        return before, during, after

    def assert_live_frames(self, density, before, during, name):
        """Each look shows one whole frame, the count over it and the window's colour in the
        column beyond the picture; the looks show more than one count."""
        # The column beyond the picture, as the window showed it at start-up: its colour alone.
        right = (density.side, 0, density.client[0], density.side)
        column = pixels(before.crop(right))
        window_colour = column[0, 0]
        self.assertTrue(np.all(column == window_colour),
                        "the column beyond the picture is not of one colour at start-up")
        counts = set()
        for number, look in during.items():
            where = f"{name}-look-{number}.png in {SHOTS}"
            matches, distances = frames_shown(look, density)
            print(f"{density}: look {number}: frames {matches}, distances {distances}")
            self.assertEqual(len(matches), 1, f"{where} shows not one whole frame outside the"
                             f" result line: distances from frames 0, 1, 2: {distances}")
            ink, box = ink_box(look, density.frames[matches[0]], density)
            print(f"{density}: look {number}: ink {ink} in {box}")
            self.assertIsNotNone(box, f"{where}: the result line shows no count")
            self.assertGreater(ink, 40 * density.scale ** 2, f"{where}: too little ink: {ink}")
            # Aligned right: the count ends near the picture's right edge.
            self.assertGreater(box[2], density.side - 16 * density.scale,
                               f"{where}: the count's ink ends at {box[2]}")
            self.assert_window_colour_beyond(look, density, window_colour, where)
            counts.add(look.crop((0, density.label_rows[0], density.side,
                                  density.label_rows[1])).tobytes())
        self.assertGreater(len(counts), 1, "every look shows the same count: no live frames")

    def assert_window_colour_beyond(self, look, density, window_colour, where):
        """The column beyond the picture holds the window's colour; in the result line's rows
        the count's last digit may reach into it, as grey of the text's black on that colour."""
        beyond = pixels(look.crop((density.side, 0, density.client[0], density.side)))
        tolerance = 0 if density.exact else 8
        outside = np.concatenate([beyond[:density.label_rows[0]], beyond[density.label_rows[1]:]])
        off = int(np.abs(outside - window_colour).max())
        self.assertLessEqual(off, tolerance, f"{where}: the column beyond the picture is not the"
                             f" window's colour {tuple(window_colour)} outside the result line")
        beside_text = beyond[density.label_rows[0]:density.label_rows[1]]
        tint = int((beside_text.max(axis=2) - beside_text.min(axis=2)).max())
        brighter = int((beside_text - window_colour).max())
        self.assertLessEqual(max(tint, brighter), tolerance,
                             f"{where}: the column beyond the picture holds more than the"
                             f" window's colour and the text's grey in the result line's rows")

    def assert_ends_on_frame_two_with_the_score(self, density, after, name):
        matches, distances = frames_shown(after, density)
        self.assertEqual(matches, [2], f"{name}-after.png shows not frame 2 outside the result"
                         f" line: distances from frames 0, 1, 2: {distances}")
        ink, box = ink_box(after, density.frames[2], density)
        self.assertGreater(ink, 600 * density.scale ** 2, f"{name}-after.png: too little ink")
        if density.scale == 1:
            # The star, thin in a long score narrowed to fit, is not read reliably.
            self.assertRegex(read_result_line(after, f"{name}-after"), r"^\d{4,}杯たべたよ")


class MidPassFramesTest(LiveFramesSteps, unittest.TestCase):
    """During a pass, at each density: several looks, each one whole frame with the count; after
    it, frame 2 and the score."""

    DENSITIES = DENSITIES
    SESSION = {}
    SHOTS_NAMED = "live-frames"

    def test_each_look_during_a_pass_shows_one_whole_frame_and_the_count(self):
        self.session = XSession(**self.SESSION).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.assertEqual(compositing(self.session.display),
                         composites_as_started(self.session.window_manager, self.session.env),
                         f"whether {self.session.window_manager} composites the screen")
        for density in self.DENSITIES:
            with self.subTest(density):
                name = f"{self.SHOTS_NAMED}-{density.factor}x"
                program, wid = self.start_window(density)
                try:
                    before, during, after = self.watch_a_pass(density, wid, name)
                    self.assert_live_frames(density, before, during, name)
                    self.assert_ends_on_frame_two_with_the_score(density, after, name)
                    self.assertEqual(self.session.program_stderr(), "")
                finally:
                    self.end(program)


class MidPassFramesAtOneScaleTest(MidPassFramesTest):
    """The same at 1× alone: the row for the other window managers."""

    DENSITIES = DENSITIES[:1]


class SixteenBitScreenTest(MidPassFramesTest):
    """The same on a screen of 16 bits a pixel, whose pixels the X server cannot take the frames
    in: the toolkit draws them, each colour to the screen's 5 or 6 bits."""

    DENSITIES = [Density("1", 1, "", exact=False)]
    SESSION = {"depth": 16}
    SHOTS_NAMED = "live-frames-16-bit"


FRACTIONAL = [Density(factor, float(factor), "@2x", exact=False) for factor in ("1.25", "1.5", "1.75")]


class FractionalScaleFramesTest(LiveFramesSteps, unittest.TestCase):
    """At scales that are not whole, as laptops use: the X server holds the frames' pictures, and
    what it shows is the toolkit's own painting pixel for pixel. The window before a pass shows
    frame 0 and after it frame 2, both painted by the toolkit; a look during the pass at either
    frame differs from it only in the count's own pixels, within the result line's rows."""

    def setUp(self):
        self.session = XSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)

    def picture_pixels(self, image, density):
        return pixels(image.crop((0, 0, density.client[0], density.side)))

    def assert_only_the_count_differs(self, look, painted, density, where, label_was_empty):
        """`look` and the toolkit's `painted` window, over the picture's rows: the pixels that
        differ lie in the result line's rows; where the painted line was empty, they end near
        its right edge, as a count does."""
        differing = np.any(self.picture_pixels(look, density)
                           != self.picture_pixels(painted, density), axis=2)
        rows = np.flatnonzero(differing.any(axis=1))
        columns = np.flatnonzero(differing.any(axis=0))
        self.assertGreater(len(rows), 0, f"{where}: no count over the picture")
        top, bottom = density.label_rows
        self.assertTrue(top <= rows[0] and rows[-1] < bottom,
                        f"{where}: differs from the toolkit's painting in rows {rows[0]} to"
                        f" {rows[-1]}, outside the result line's {top} to {bottom - 1}")
        if label_was_empty:
            # A count is digits at the right: an area painted half a pixel off differs from
            # the line's left end on.
            self.assertGreater(columns[0], 16 * density.scale,
                               f"{where}: differs from the toolkit's painting from column"
                               f" {columns[0]} on: more than the count")

    def test_the_frames_are_the_x_servers_and_the_toolkits_pixels(self):
        for density in FRACTIONAL:
            with self.subTest(density):
                name = f"fractional-{density.factor}x"
                program, wid = self.start_window(density)
                try:
                    held_before = client_pixmap_bytes(self.session.display, wid)
                    before, during, after = self.watch_a_pass(density, wid, name)
                    # The pictures stay with the X server for the next pass.
                    held = client_pixmap_bytes(self.session.display, wid) - held_before
                    pictures = 3 * density.side * density.side * 4
                    self.assertGreaterEqual(held, pictures, f"the program holds {held} bytes more"
                                            f" of pixmaps after a pass, not the frames' three"
                                            f" pictures of {pictures}")
                    self.assert_live_frames(density, before, during, name)
                    self.assert_ends_on_frame_two_with_the_score(density, after, name)
                    # The toolkit's frame 0 with an empty result line, and frame 2 with the score.
                    painted = {0: before, 2: after}
                    compared = 0
                    for number, look in during.items():
                        shown = frames_shown(look, density)[0]
                        if len(shown) == 1 and shown[0] in painted:
                            self.assert_only_the_count_differs(
                                look, painted[shown[0]], density,
                                f"{name}-look-{number}.png in {SHOTS}", shown[0] == 0)
                            compared += 1
                    print(f"{density}: {compared} looks compared with the toolkit's painting")
                    self.assertGreater(compared, 0, f"no look of {name}-look-*.png in {SHOTS}"
                                       " shows frame 0 or 2")
                    self.assertEqual(self.session.program_stderr(), "")
                finally:
                    self.end(program)


# The window that covers the main window: its title.
COVER = "nupera-e2e-cover"


class ExposedAfterThePassTest(LiveFramesSteps, unittest.TestCase):
    """Once a pass has ended, the window shown anew shows what it showed after the pass, frame 2
    and the score, not what it showed before: at the densities whose frames the X server drew."""

    def setUp(self):
        self.session = XSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)

    def cover_and_uncover(self, wid):
        """Lays another window over the whole window and takes it away; yields what the window's
        place showed while it was covered."""
        x, y, width, height = self.session.geometry(wid)
        cover = subprocess.Popen(["xmessage", "-title", COVER, "-name", COVER, "-geometry",
                                  f"{width + 80}x{height + 80}", COVER], env=self.session.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            cover_wid = self.session.find_window(COVER)
            self.session.tool("xdotool", "windowmove", "--sync", str(cover_wid), str(x - 40),
                              str(y - 40), "windowraise", str(cover_wid))
            cx, cy, cwidth, cheight = self.session.geometry(cover_wid)
            self.assertTrue(cx <= x and cy <= y and cx + cwidth >= x + width
                            and cy + cheight >= y + height,
                            f"the cover at {(cx, cy, cwidth, cheight)} leaves part of the window"
                            f" at {(x, y, width, height)} uncovered")

            def stacked_above():
                stack = self.session.property("root", "_NET_CLIENT_LIST_STACKING")
                ids = [int(found, 16) for found in re.findall(r"0x[0-9a-f]+", stack)]
                return wid in ids and cover_wid in ids[ids.index(wid) + 1:]
            wait_until(stacked_above, 30, "the cover to lie above the window")
            covered = self.client_picture(wid)
        finally:
            cover.terminate()
            wait_for_exit(cover, 30)
        wait_until(lambda: not self.session.search("--onlyvisible", "--name", f"^{COVER}$"), 30,
                   "the cover to go")
        return covered

    def unmap_and_map(self, wid):
        """Takes the window off the screen and puts it back; yields what the window's place
        showed while it was off."""
        self.session.tool("xdotool", "windowunmap", "--sync", str(wid))
        x, y, width, height = self.session.geometry(wid)
        off = self.session.screenshot("unmapped").crop((x, y, x + width, y + height))
        self.session.tool("xdotool", "windowmap", "--sync", str(wid))
        return off

    def test_the_window_exposed_again_shows_frame_two_and_the_score(self):
        ways = {"covered and uncovered": self.cover_and_uncover,
                "unmapped and mapped": self.unmap_and_map}
        for density in DENSITIES[:2]:
            name = f"exposed-{density.factor}x"
            program, wid = self.start_window(density)
            try:
                _, _, after = self.watch_a_pass(density, wid, name)
                self.assert_ends_on_frame_two_with_the_score(density, after, name)
                for how, expose in ways.items():
                    with self.subTest(f"{density}, {how}"):
                        hidden = expose(wid)
                        # The program has drawn the window again once its place shows something
                        # else than while it was hidden, and then stays as it is.
                        wait_until(lambda: differs(self.client_picture(wid), hidden), 30,
                                   f"the window to be drawn again after it was {how}")
                        wait_until(lambda: looks_still(lambda: self.client_picture(wid)), 30,
                                   f"the window to stay still after it was {how}", interval=0)
                        again = self.client_picture(wid)
                        shot = f"{name}-{how.replace(' ', '-')}"
                        save(again, SHOTS, shot)
                        # Above START, whose look follows the focus, which the cover took.
                        above = (0, 0, density.client[0], density.side)
                        changed = ImageChops.difference(again.crop(above),
                                                        after.crop(above)).getbbox()
                        self.assertIsNone(changed, f"{shot}.png in {SHOTS} differs in {changed}"
                                          f" from {name}-after.png, as the pass left it")
                self.assertEqual(self.session.program_stderr(), "")
            finally:
                self.end(program)


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
