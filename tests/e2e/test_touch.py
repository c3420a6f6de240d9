# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program on a touch screen: natively on Plasma's KWin (Wayland, nested in Xvfb),
whose fake-input protocol makes touches as its own touch screen would. A finger taps START,
holds the picture for the menu, taps an item and OK, and touches during a pass."""

import itertools
import os
import select
import subprocess
import sys
import time
import unittest
from pathlib import Path

from PIL import Image, ImageChops

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ACCESSIBLE_ENV, AccessibilityBus, ReadOut  # noqa: E402
from test_main_window import (BUTTON, PICTURE, ink_of_result_line, MIN_INK,  # noqa: E402
                              without_label_band)
from wayland_session import KWinSession, find_picture  # noqa: E402
from xsession import (  # noqa: E402
    BINARY, CLIENT, differs, save, saved_change, wait_for_exit, wait_for_pass_to_start,
    wait_until)

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
FINGER = Path(os.environ.get("NUPERA_TOUCH_FINGER", "build/tests/e2e/touch_finger"))
APP = ReadOut.APP
ON_PICTURE = (60, 60)
ON_START = (112, 240)
OK_IN_VERSION_WINDOW = (152 + 16, 88 + 8)
HOLD_TIME = 0.7  # Qt's tap-and-hold time, QTapAndHoldGesture::timeout()


class Finger:
    """One finger on KWin's touch screen, moved by the tests' Wayland client (touch_finger.c).
    Made once the seat has a touch screen; each touch is on its way to the program once the
    compositor has taken it."""

    def __init__(self, session):
        self.process = subprocess.Popen(
            [str(FINGER)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True, env=session.program_env())
        if self._answer() != "ready":
            self.process.kill()
            _, errors = self.process.communicate()
            raise AssertionError(f"KWin gave its seat no touch screen (the finger's exit "
                                 f"status {self.process.returncode}): {errors.strip()}")

    def _answer(self):
        ready, _, _ = select.select([self.process.stdout], [], [], 30)
        return (self.process.stdout.readline() if ready else "").strip()

    def _say(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self._answer()
        if answer != "ok":
            self.process.kill()
            _, errors = self.process.communicate()
            raise AssertionError(f"KWin did not take the touch {command!r} (the finger's exit "
                                 f"status {self.process.returncode}): {errors.strip()}")

    def down(self, x, y):
        self._say(f"down {x} {y}")

    def move(self, x, y):
        self._say(f"move {x} {y}")

    def up(self):
        self._say("up")

    def tap(self, x, y):
        self.down(x, y)
        self.up()

    def close(self):
        self.process.stdin.close()
        status = self.process.wait(10)
        errors = self.process.stderr.read()
        self.process.stderr.close()
        self.process.stdout.close()
        if status != 0:
            raise AssertionError(f"the finger ended with status {status}: {errors.strip()}")


class TouchTest(unittest.TestCase):
    def setUp(self):
        # The fake input is a privileged protocol: KWin lets only clients named in their
        # desktop entries use it, unless told not to check.
        self.session = KWinSession(
            extra_env={"KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1"}).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.bus = AccessibilityBus(self.session).__enter__()
        self.addCleanup(self.bus.__exit__, None, None, None)
        # The mouse pointer far from where the finger goes: a menu opened at the pointer would
        # open there.
        self.session.tool("xdotool", "mousemove", str(self.session.width - 1), "0", check=True)
        # The finger first: KWin 6 gives its seat a touch screen only while a fake input is
        # bound, and a client that connected before that takes up the touch a moment after, so
        # that the first touches could go nowhere. The program then finds the touch screen at
        # its start, before it shows its window.
        self.finger = Finger(self.session)
        self.addCleanup(self.finger.close)
        self.program = self.session.start(BINARY, env=ACCESSIBLE_ENV)
        frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        self.origin = wait_until(lambda: find_picture(self.session.screenshot("find"), frame0),
                                 30, "the main window showing frame 0", interval=0.2)
        self.banner = Image.open(ASSETS / "version_banner.png").convert("RGB").crop(
            (0, 0, 150, 40))

    def at(self, point, origin=None):
        x, y = origin or self.origin
        return x + point[0], y + point[1]

    def window_picture(self, name="window"):
        x, y = self.origin
        return self.session.screenshot(name).crop((x, y, x + CLIENT[0], y + CLIENT[1]))

    def find_banner(self):
        return find_picture(self.session.screenshot("find"), self.banner)

    def wait_for_a_pass_to_run_and_end(self, before):
        wait_for_pass_to_start(self.window_picture, before, PICTURE)
        # Ended once the result line reads the score; shown once the compositor shows frame 2
        # and the button without the pass's caption (a frame or more after the program drew
        # them, later on a busy machine: the pass's last frame may have been frame 2 as well)
        # and the screen stays as it is for half a second.
        pass_caption = self.window_picture("pass").crop(BUTTON)
        self.bus.wait_for_score(APP)
        frame2 = without_label_band(Image.open(ASSETS / "frame2.png").convert("RGB"))

        def shown():
            end = self.window_picture("end")
            return not differs(without_label_band(end.crop(PICTURE)), frame2) and differs(
                end.crop(BUTTON), pass_caption)
        wait_until(shown, 30, "frame 2 and START after the pass", interval=0.05)
        self.session.wait_settled(interval=0.5)

    def score(self):
        return next(node["name"] for node in self.bus.tree(APP) if node["role"] == "label")

    def hold_for_the_menu(self, point):
        """Holds the finger on `point` of the main window until the menu shows; yields where
        the finger is on the screen."""
        x, y = self.at(point)
        before = self.session.screenshot("before-hold")
        self.finger.down(x, y)
        below_right = (x + 2, y + 2, x + 90, y + 40)
        wait_until(lambda: differs(self.session.screenshot("hold").crop(below_right),
                                   before.crop(below_right)), 30, "the menu under the finger")
        self.session.wait_settled()
        shot = self.session.screenshot("menu")
        # It opens with its corner at the finger: up and left of it the picture is untouched.
        above_left = (x - 30, y - 30, x - 1, y - 1)
        self.assertFalse(differs(shot.crop(above_left), before.crop(above_left)),
                         "the menu did not open at the finger")
        return x, y, shot

    def test_a_tap_on_start_runs_one_pass(self):
        before = self.window_picture("before")
        self.finger.tap(*self.at(ON_START))
        self.wait_for_a_pass_to_run_and_end(before)
        after = self.window_picture("after")
        save(after, SHOTS, "kwin-touch-pass")
        self.assertGreater(ink_of_result_line(after), MIN_INK, "the result line shows no text")
        self.assertRegex(self.score(), r"^\d+杯たべたよ☆$")

    def test_a_hold_opens_the_menu_at_the_finger_and_taps_pick_and_close(self):
        x, y, shot = self.hold_for_the_menu(ON_PICTURE)
        ox, oy = self.origin
        save(shot.crop((ox - 20, oy - 20, ox + CLIENT[0] + 20, oy + CLIENT[1] + 20)), SHOTS,
             "kwin-touch-menu")
        # Lifting the finger that opened it leaves it open; a tap on its first item picks it.
        self.finger.up()
        self.session.wait_settled()
        box = (x + 2, y + 2, x + 90, y + 40)
        self.assertFalse(differs(self.session.screenshot("lifted").crop(box), shot.crop(box)),
                         "lifting the finger closed the menu")
        self.finger.tap(x + 30, y + 11)
        banner = wait_until(self.find_banner, 30, "the version window showing its banner",
                            interval=0.2)
        self.finger.tap(banner[0] + OK_IN_VERSION_WINDOW[0], banner[1] + OK_IN_VERSION_WINDOW[1])
        wait_until(lambda: self.find_banner() is None, 30, "a tap on OK to close the version "
                   "window", interval=0.2)
        # The menu's second item ends the program.
        x, y, _ = self.hold_for_the_menu(ON_PICTURE)
        self.finger.up()
        self.session.wait_settled()
        self.finger.tap(x + 30, y + 11 + 22)
        self.assertEqual(wait_for_exit(self.program, 30), 0)

    def test_a_finger_dragged_on_the_picture_moves_the_window(self):
        frame0 = Image.open(ASSETS / "frame0.png").convert("RGB")
        grab = self.at(ON_PICTURE)
        target = (grab[0] + 100, grab[1] + 60)
        self.finger.down(*grab)
        # Past the drag distance the program hands the drag to KWin, which moves the window
        # from then on while the finger stays down: the finger waits there (a pixel to and fro)
        # until the window follows, as a hand does, and only then goes on.
        first = (grab[0] + 10, grab[1] + 6)
        nudge = itertools.cycle((1, 0))

        def follows():
            self.finger.move(first[0] + next(nudge), first[1])
            return find_picture(self.session.screenshot("dragged"), frame0) not in (
                None, self.origin)
        wait_until(follows, 30, "the window to follow the finger", interval=0.1)
        for step in range(1, 9):
            self.finger.move(first[0] + (target[0] - first[0]) * step // 8,
                             first[1] + (target[1] - first[1]) * step // 8)

        def there():
            at = find_picture(self.session.screenshot("dragged"), frame0)
            return at if at is not None and all(
                abs(at[i] - self.origin[i] - (target[i] - grab[i])) <= 12 for i in (0, 1)) \
                else None
        moved = wait_until(there, 30, "the window to be where the finger takes it",
                           interval=0.2)
        self.finger.up()
        # Where the finger lets go, it stays.
        self.session.wait_settled()
        self.assertEqual(find_picture(self.session.screenshot("let-go"), frame0), moved,
                         f"the window did not stay where the finger left it, {moved}")

    def test_touches_during_a_pass_are_dropped(self):
        before = self.window_picture("before")
        self.finger.tap(*self.at(ON_START))
        wait_for_pass_to_start(self.window_picture, before, PICTURE)
        # While it runs: a tap on START, and a finger held on the picture past the hold time.
        self.finger.tap(*self.at(ON_START))
        self.finger.down(*self.at(ON_PICTURE))
        time.sleep(2 * HOLD_TIME)  # the finger's hold, as long as a person's
        self.finger.up()
        self.wait_for_a_pass_to_run_and_end(before)
        result = self.window_picture("result")
        first_score = self.score()
        self.assertRegex(first_score, r"^\d+杯たべたよ☆$")
        # Neither a second pass nor the menu follows.
        # A fixed watch: that nothing happens is what is checked.
        watched_until = time.monotonic() + 2 * HOLD_TIME
        while time.monotonic() < watched_until:
            watched = self.window_picture("watched")
            changed = ImageChops.difference(watched, result).getbbox()
            if changed is not None:
                self.fail(f"a touch made during the pass acted after it: the window changed in"
                          f" {changed}, {saved_change(result, watched)}")
            time.sleep(0.1)
        self.assertEqual(self.score(), first_score)
        # A tap now runs a pass again.
        self.finger.tap(*self.at(ON_START))
        self.wait_for_a_pass_to_run_and_end(result)


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
