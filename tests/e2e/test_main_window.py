# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program in a real X server with a window manager, used as a person uses it."""

import os
import sys
import unittest
from pathlib import Path

from PIL import Image, ImageChops

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ReadOut  # noqa: E402
from xsession import (CLIENT, ProgramInXTestCase, differs, run_tool, save,  # noqa: E402
                      shot_name, wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
PICTURE = (0, 0, 224, 224)
LABEL = (0, 184, 225, 217)
BUTTON = (0, 224, 225, 257)
# How far from frame 2's grey a pixel of the result line must be to count as the text's ink.
INK_DIFFERENCE = 24
# Pixels of ink the result line holds at least (a four-digit score's text has some 1800).
MIN_INK = 600


def region(image, box, origin):
    x, y = origin
    return image.crop((x + box[0], y + box[1], x + box[2], y + box[3]))


def without_label_band(image):
    """The picture with the result line's rows blanked, for comparing frames under a text."""
    copy = image.copy()
    copy.paste((0, 0, 0), (0, LABEL[1], PICTURE[2], LABEL[3]))
    return copy


def ink_of_result_line(window):
    """The result line's ink, where a picture of the window's client area differs from frame 2
    beneath: a black and white picture of it, and how many pixels it has."""
    box = (0, LABEL[1], PICTURE[2], LABEL[3])  # the picture's part: the last column is themed
    shown = window.convert("L").crop(box)
    beneath = Image.open(ASSETS / "frame2.png").convert("L").crop(box)
    drawn = ImageChops.difference(shown, beneath).point(lambda v: 255 if v > INK_DIFFERENCE else 0)
    return drawn.histogram()[255]


def read_result_line(window, name="result-line", scale=1):
    """The result line's text by OCR (Japanese model), from a picture of the window's client area
    after a pass, at a scale of 1 or 2. Only the ink read is kept, where the window differs from
    frame 2 beneath: the lines of the picture behind the text otherwise read as strokes of its
    characters. The enlarged picture read is kept under the name given."""
    # The picture's part: the last column is themed.
    box = tuple(v * scale for v in (0, LABEL[1], PICTURE[2], LABEL[3]))
    shown = window.convert("L").crop(box)
    beneath = Image.open(ASSETS / ("frame2@2x.png" if scale == 2 else "frame2.png")).convert(
        "L").crop(box)
    drawn = ImageChops.difference(shown, beneath).point(lambda v: 255 if v > INK_DIFFERENCE else 0)
    ink = Image.new("L", shown.size, 255)
    ink.paste(shown, mask=drawn)
    big = ink.resize((ink.width * 4 // scale, ink.height * 4 // scale), Image.LANCZOS)
    path = SHOTS / f"{shot_name(name)}-ocr.png"
    big.save(path)
    # Only the characters a result line holds: a long score is narrowed to fit, and its
    # narrowed digits are otherwise read as look-alike signs. On one thread: tesseract's OpenMP
    # threads spin while they wait, and on shared CPUs a line of text then takes a minute rather
    # than a fraction of a second.
    out = run_tool(["tesseract", str(path), "-", "-l", "jpn", "--psm", "7",
                    "-c", "tessedit_char_whitelist=0123456789杯たべよ☆"],
                   dict(os.environ, LC_ALL="C.UTF-8", OMP_THREAD_LIMIT="1"))
    text = out.replace(" ", "").strip()
    if not text:
        raise AssertionError(f"tesseract read nothing in {path}")
    return text


class MainWindowSteps:
    """For a ProgramInXTestCase: screenshots of the main window kept under a name."""

    def shot(self, name):
        image = self.session.screenshot(name)
        save(region(image, (0, 0) + CLIENT, self.origin), SHOTS, name)
        return image


class PassInXTest(ReadOut, MainWindowSteps, ProgramInXTestCase):
    """A pass as a person sees it, and its score as a screen reader reads it."""

    def test_a_pass_paints_live_and_ends_with_the_score_on_frame_two(self):
        first = self.shot("main-window-start")
        frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        self.assertFalse(differs(region(first, PICTURE, self.origin), frame0),
                         "the window does not start on frame 0")
        start_button = region(first, BUTTON, self.origin)

        x, y = self.origin
        self.start_pass(lambda: self.session.click(x + 112, y + 240))
        during = self.shot("main-window-during")
        self.assertTrue(differs(region(during, BUTTON, self.origin), start_button),
                        "the caption did not change when the pass began")
        # Live: the window shows the pass going on, well within the ten seconds it lasts.
        shown = region(during, (0, 0) + CLIENT, self.origin)
        wait_until(lambda: differs(self.window_picture(), shown), 5,
                   "the window to change again during the pass", interval=0.05)

        self.wait_for_pass_to_end()
        after = self.shot("main-window-result")
        frame2 = Image.open(ASSETS / "frame2.png").convert("RGB")
        self.assertFalse(differs(without_label_band(region(after, PICTURE, self.origin)),
                                 without_label_band(frame2)),
                         "the window does not show frame 2 after the pass")
        self.assertTrue(differs(region(after, BUTTON, self.origin), start_button),
                        "the caption is still the first one after the pass")
        # The score: drawn over the picture, and what it says as a screen reader reads it.
        ink = ink_of_result_line(region(after, (0, 0) + CLIENT, self.origin))
        self.assertGreater(ink, MIN_INK, "the result line shows no text")
        self.assertRegex(self.result_line(), r"^\d+杯たべたよ☆$")


class MainWindowInXTest(MainWindowSteps, ProgramInXTestCase):
    def test_window_is_borderless_centred_and_off_the_task_bar(self):
        x, y, width, height = self.session.geometry(self.wid)
        self.assertEqual((width, height), CLIENT)
        # Centred on the screen's work area: the screen less the window manager's panels.
        left, top, free_width, free_height = self.session.work_area()
        self.assertEqual((x, y), (left + (free_width - 225) // 2, top + (free_height - 257) // 2))
        state = self.session.property(self.wid, "_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)
        self.assertEqual(self.session.frame_extents(self.wid), (0, 0, 0, 0))
        self.assertIn("_NET_WM_ICON(CARDINAL)", self.session.property(self.wid, "_NET_WM_ICON"))

    def test_input_during_a_pass_is_thrown_away(self):
        x, y = self.origin
        self.start_pass(lambda: self.session.click(x + 112, y + 240))
        for _ in range(5):
            self.session.click(x + 112, y + 240)
            self.session.key("space", "Return")
        self.wait_for_pass_to_end()
        self.assert_stays_still(1.5, "a second pass started")

    def test_alt_f4_ends_the_program_with_status_zero(self):
        x, y = self.origin
        self.session.click(x + 20, y + 20)  # a left press on the picture focuses, nothing more
        self.close_by_keyboard()
        self.assertEqual(self.wait_for_exit(), 0)

    def test_a_close_during_a_pass_ends_the_program_at_once(self):
        x, y = self.origin
        self.start_pass(lambda: self.session.click(x + 112, y + 240))
        self.close_by_keyboard()  # the window manager closes the window
        # At once: within a frame or two of the close (some milliseconds), not when the pass
        # would have ended, seconds later; the second allows for a loaded machine.
        self.assertEqual(self.wait_for_exit(1), 0)


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
