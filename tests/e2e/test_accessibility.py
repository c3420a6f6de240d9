# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""What a screen reader finds through AT-SPI, with the program driven from the keyboard."""

import datetime
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ACCESSIBLE_ENV, ReadOut, ScreenReader, record  # noqa: E402
from xsession import ProgramInXTestCase, wait_until  # noqa: E402

APP = "nupera-bench"


class ScreenReaderTest(ReadOut, ProgramInXTestCase):
    def focus_window(self):
        x, y = self.origin
        self.session.click(x + 20, y + 20)  # a left press on the picture does nothing else
        self.session.wait_for_focus(self.wid)

    def test_the_main_window_shows_its_title_caption_and_result_line(self):
        self.bus.find(APP, "frame", "ぬぺらベンチマーク")
        self.bus.find(APP, "push button", "START")
        tree = self.bus.tree(APP)
        labels = [node for node in tree if node["role"] == "label"]
        self.assertEqual([label["name"] for label in labels], [""])
        self.assertIn("showing", labels[0]["states"])
        for node in tree:
            if node["role"] == "image":  # the frame holders carry pictures, never show them
                self.assertNotIn("showing", node["states"])

    def test_a_pass_run_from_the_keyboard_is_read_out(self):
        self.bus.find(APP, "push button", "START")
        listening = self.bus.listen(APP, "杯たべたよ☆", timeout=30)
        self.focus_window()
        self.start_pass(lambda: self.session.key("space"))
        # The program answers the screen reader while it eats.
        self.bus.find(APP, "push button", "☆食事中☆", timeout=8)

        self.wait_for_pass_to_end()
        self.bus.find(APP, "push button", "ＳＴＡＲＴ")
        self.assertRegex(self.result_line(), r"^\d+杯たべたよ☆$")

        events = listening.result()
        told = [event for event in events if event["role"] == "label"
                and re.fullmatch(r"\d+杯たべたよ☆", event["name"] or "")]
        self.assertTrue(told, f"the screen reader was not told of the result: {events[-5:]}")

    def test_the_version_window_opened_from_the_keyboard_is_read_out(self):
        self.bus.find(APP, "push button", "START")
        self.focus_window()
        self.session.key("shift+F10")
        self.session.key("Return")
        self.bus.find(APP, "frame", "ﾊﾞｰｼﾞｮﾝ情報")
        self.bus.find(APP, "label", "ぬぺらベンチver2.0")
        ok = self.bus.find(APP, "push button", "OK")
        self.assertIn("focused", ok["states"])
        self.session.key("Escape")
        wait_until(lambda: not any(node["name"] == "ﾊﾞｰｼﾞｮﾝ情報" and "showing" in node["states"]
                                   for node in self.bus.tree(APP)),
                   10, "the version window to close")
        self.assertIsNone(self.program.poll())


def seconds_of_day(epoch_seconds):
    moment = datetime.datetime.fromtimestamp(epoch_seconds)
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


class OrcaTest(ReadOut, ProgramInXTestCase):
    """The real screen reader in the session, its speech read from its debug log."""

    # Name and text changes the result line may send in a second of a pass.
    MOST_CHANGES_A_SECOND = 3
    # How long after the result shows Orca may take to speak it.
    MOST_SECONDS_TO_SPEAK = 2

    def setUp(self):
        self.start_program(env=ACCESSIBLE_ENV, before_start=self.start_bus_and_orca)

    def start_bus_and_orca(self, session):
        self.start_bus(session)
        self.orca = ScreenReader(session).__enter__()
        self.addCleanup(self.orca.__exit__, None, None, None)

    def give_the_window_the_focus_until_orca_reads_start(self):
        """Clicks the window and waits for Orca to read START. Orca listens for windows some
        time before it handles what it hears, on a busy machine seconds: a focus it missed is
        given again as a person would, by a click away from the window and one back on it."""
        def spoke_start(spoken):
            return any("START" in words for _, words in spoken)
        for attempt in range(3):
            if attempt > 0:
                self.session.click(2, 2)  # the bare desktop, off the window
                wait_until(lambda: self.session.focused_window() != self.wid, 10,
                           "the focus to leave the window", interval=0.1)
            self.session.click(self.origin[0] + 20, self.origin[1] + 20)
            self.session.wait_for_focus(self.wid)
            try:
                return self.orca.wait_for_speech(spoke_start, 15,
                                                 "Orca to read the focused START button")
            except AssertionError:
                if attempt == 2:
                    raise
        return None

    def test_orca_speaks_the_start_and_the_score_of_a_keyboard_pass(self):
        self.bus.find(APP, "push button", "START")
        self.give_the_window_the_focus_until_orca_reads_start()
        recording = record(self.bus, APP, "杯たべたよ☆", "ＳＴＡＲＴ", timeout=40)
        self.start_pass(lambda: self.session.key("space"))
        self.wait_for_pass_to_end()
        score = self.bus.wait_for_score(APP)
        events = recording.result()

        def button_named(name):
            return next((event["time"] for event in events
                         if event["role"] in ("push button", "button")
                         and event["type"].endswith("accessible-name") and event["value"] == name),
                        None)
        started, ended = button_named("☆食事中☆"), button_named("ＳＴＡＲＴ")
        self.assertIsNotNone(started, f"the button never read ☆食事中☆: {events[:5]}")
        self.assertIsNotNone(ended, f"the button never read ＳＴＡＲＴ again: {events[-5:]}")
        # The result line's changes on the bus during the pass, at a rate a listener follows.
        changes = [event for event in events if event["role"] == "label"
                   and started <= event["time"] <= ended]
        seconds = ended - started
        self.assertLessEqual(len(changes), self.MOST_CHANGES_A_SECOND * seconds + 1,
                             f"the result line sent {len(changes)} changes in {seconds:.1f} s")

        # Orca speaks the start once, and the score the label shows soon after it shows.
        spoken = self.orca.wait_for_speech(
            lambda spoken: [line for line in spoken if score in line[1]], 30,
            f"Orca to speak {score}")
        said_at = spoken[0][0]
        delay = (said_at - seconds_of_day(ended)) % 86400
        self.assertLessEqual(delay, self.MOST_SECONDS_TO_SPEAK,
                             f"Orca spoke {score} {delay:.2f} s after the pass ended")
        words = [words for _, words in self.orca.spoken()]
        self.assertEqual(len([said for said in words if "☆食事中☆" in said]), 1,
                         f"Orca spoke {words}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
