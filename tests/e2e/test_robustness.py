# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program under bad conditions: no display, no Japanese font, an input storm."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from xsession import BINARY, ProgramInXTestCase, XSession  # noqa: E402


def bare_environment(**extra):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(extra)
    return env


def our_lines(stderr):
    return [line for line in stderr.splitlines() if not line.startswith("QStandardPaths")]


class NoDisplayTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp(prefix="nupera-no-display-"))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        # A socket path where no server listens: no display number that might be taken.
        self.no_server = f"{self.scratch}/no-x-server:0"

    def run_program(self, env):
        result = subprocess.run([str(BINARY)], env=env, capture_output=True, text=True,
                                timeout=20)
        self.assertEqual(result.returncode, 1, result.stderr)  # not a signal: no abort
        lines = our_lines(result.stderr)
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertRegex(lines[0], r"^nupera-bench: open the display failed: ")
        return lines[0]

    def test_without_a_display_the_program_says_so_in_one_line_and_exits_1(self):
        cases = {
            "nothing set": (bare_environment(), "neither DISPLAY nor WAYLAND_DISPLAY is set"),
            "an X display that does not exist": (
                bare_environment(DISPLAY=self.no_server), self.no_server),
            # Named is the display that failed, not the Wayland one beside it.
            "X asked for, WAYLAND_DISPLAY beside it": (
                bare_environment(DISPLAY=self.no_server, WAYLAND_DISPLAY="wayland-elsewhere",
                                 QT_QPA_PLATFORM="xcb"), self.no_server),
        }
        for name, (env, named) in cases.items():
            with self.subTest(name):
                line = self.run_program(env)
                self.assertIn(named, line)
                self.assertNotIn("wayland-elsewhere", line)

    def test_a_platform_that_cannot_start_is_named_with_the_toolkits_reason(self):
        with XSession(window_manager=False) as session:
            cases = {
                "no such platform": ("nosuchplatform", "nosuchplatform"),
                # Qt's own words, whether or not its Wayland plugin is installed here, and the
                # display it could not open.
                "Wayland without a compositor": ("wayland", "wayland-nowhere"),
            }
            for name, (platform, named) in cases.items():
                with self.subTest(name):
                    env = dict(session.env, QT_QPA_PLATFORM=platform,
                               WAYLAND_DISPLAY="wayland-nowhere")
                    line = self.run_program(env)
                    self.assertIn(named, line)
                    self.assertIn("Qt platform plugin", line)
                    self.assertNotIn(session.display, line)


class HostileSessionTest(ProgramInXTestCase):
    def setUp(self):
        pass  # each test starts the program in the session it needs

    def run_a_pass(self):
        x, y = self.origin
        self.start_pass(lambda: self.session.click(x + 112, y + 240))

    def test_without_any_japanese_font_it_warns_once_and_still_runs(self):
        scratch = Path(tempfile.mkdtemp(prefix="nupera-fonts-"))
        self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
        latin = [d for d in ("/usr/share/fonts/truetype/dejavu",) if Path(d).is_dir()]
        dirs = "".join(f"<dir>{d}</dir>" for d in latin)
        config = scratch / "fonts.conf"
        config.write_text('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
                          f"<fontconfig>{dirs}<cachedir>{scratch / 'cache'}</cachedir>"
                          "</fontconfig>")
        self.start_program(session_env={"FONTCONFIG_FILE": str(config)})
        self.run_a_pass()
        self.wait_for_pass_to_end()
        self.assertIsNone(self.program.poll(), "the program did not keep running")
        ours = [line for line in self.session.program_stderr().splitlines()
                if line.startswith("nupera-bench:")]
        self.assertEqual(len(ours), 1, ours)
        self.assertIn("fonts-ipafont-gothic", ours[0])

    def test_an_input_storm_during_a_pass_runs_exactly_one_pass(self):
        self.start_program()
        clicked = time.monotonic()
        self.run_a_pass()
        x, y = self.origin
        # One xdotool for the whole storm: where starting a program is slow (under a tracer),
        # four would outlast the pass.
        self.session.tool("xdotool", "mousemove", str(x + 112), str(y + 240),
                          "click", "--repeat", "100", "--delay", "1", "1",
                          "key", "--repeat", "50", "--delay", "1", "space",
                          "key", "--repeat", "50", "--delay", "1", "Return",
                          "mousemove", str(x + 60), str(y + 60), "click", "3", check=True)
        # A pass lasts 9 s at least from the click that started it: a storm over before then
        # came during it. (A program slowed down, as under a tracer, may pause longer than a
        # look between two frames.)
        self.assertLess(time.monotonic() - clicked, 9, "the storm outlasted the pass; make it"
                        " shorter")
        self.wait_for_pass_to_end()
        self.assert_stays_still(1.5, "a second pass started")
        visible = self.session.search("--onlyvisible", "--pid", str(self.program.pid))
        self.assertEqual(len(visible), 1, "another window (a menu?) opened after the pass")


if __name__ == "__main__":
    unittest.main(verbosity=2)
