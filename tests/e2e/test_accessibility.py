# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""What a screen reader finds through AT-SPI, with the program driven from the keyboard."""

import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ReadOut  # noqa: E402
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
