# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The program on the desktops its people have: a Japanese one, the keyboard after the version
window, every scale a screen can ask for, a screen of 256 colours, a session with no bus, a
window manager that minimises the main window, and the smaller things (the X server going away,
a legacy tool reading the title). Each class is a row; those that depend on the window manager
run under each one."""

import os
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from test_menu import ON_PICTURE, VERSION_OK, VERSION_TITLE, MenuSteps  # noqa: E402
import test_ways_in  # noqa: E402
from test_ways_in import PassSteps, our_lines, start_program  # noqa: E402
from xsession import (BINARY, CLIENT, WINDOW_TITLE, ProgramInXTestCase, XSession,  # noqa: E402
                      wait_for_exit, wait_until)


def without_locale(env):
    return {key: value for key, value in env.items()
            if not key.startswith("LC_") and key not in ("LANG", "LANGUAGE")}


class JapaneseDesktopTest(unittest.TestCase):
    """A Japanese desktop with the IPA fonts installed: no warning that they are missing."""

    def test_no_font_warning_in_any_locale(self):
        locales = os.environ.get("NUPERA_TEST_LOCALES")
        self.assertTrue(locales and Path(locales, "ja_JP.UTF-8").is_dir(),
                        "NUPERA_TEST_LOCALES names no folder with the compiled ja_JP.UTF-8")
        with XSession(window_manager=False) as session:
            for locale in ("ja_JP.UTF-8", "en_US.UTF-8", "C.UTF-8"):
                with self.subTest(LANG=locale):
                    process = start_program(session, env=dict(
                        without_locale(session.env), LANG=locale, LOCPATH=locales))
                    session.wait_painted(session.find_window())
                    process.terminate()
                    wait_for_exit(process, 30)
                    self.assertEqual(session.program_stderr(), "")


class KeyboardAfterTheVersionWindowTest(PassSteps, MenuSteps, ProgramInXTestCase):
    """However the version window closes, the keyboard is back on START at once: one Escape
    closes the next menu and one Enter runs a pass, with no click between."""

    def test_every_way_of_closing_leaves_the_keys_working_on_start(self):
        ways = {
            "OK": lambda wid: self.session.click(*self.at(VERSION_OK,
                                                          self.session.geometry(wid)[:2])),
            "Enter": lambda wid: self.session.key("Return"),
            "Space": lambda wid: self.session.key("space"),
            "Escape": lambda wid: self.session.key("Escape"),
            # What the close box asks for, from the keyboard under each window manager.
            "the window manager's close": lambda wid: self.session.key("alt+F4"),
        }
        for number, (how, close) in enumerate(ways.items()):
            with self.subTest(how):
                if number > 0:
                    # A fresh program on the same desktop: its window manager, slow to start
                    # on a loaded machine, need not start five times.
                    self.program.terminate()
                    wait_for_exit(self.program, 30)
                    self.program = self.session.start(BINARY)
                    self.wid = self.session.find_window()
                    self.session.wait_painted(self.wid)
                    self.origin = self.session.geometry(self.wid)[:2]
                self.session.click(*self.at(ON_PICTURE))
                self.session.wait_for_focus(self.wid)
                self.open_menu_by_keyboard()
                self.session.key("Return")
                wid = self.session.find_window(VERSION_TITLE)
                self.session.wait_for_focus(wid)
                # The window drawn with its button focused: the program has taken the focus in,
                # as a person sees it before pressing a key.
                self.session.wait_settled()
                close(wid)
                self.wait_closed(wid)
                self.session.wait_for_focus(self.wid, timeout=10)
                menu = self.open_menu_by_keyboard()
                self.session.key("Escape")
                wait_until(lambda: not self.visible_windows() & menu, 10,
                           f"one Escape to close the menu, after {how}")
                before = self.pass_area()
                self.session.key("Return")
                self.wait_for_pass_to_start(before, f"one Enter to run a pass, after {how}")
                self.assertEqual(self.session.program_stderr(), "")

    def open_menu_by_keyboard(self):
        shown = self.visible_windows()
        self.session.key("shift+F10")
        return wait_until(lambda: self.visible_windows() - shown, 10, "the menu to open")


class EveryScaleTest(unittest.TestCase):
    """Every source of scale judged by one rule: refused in one line, its figures true and
    before it costs the machine anything, when the windows could not be allocated; shown, even
    larger than the screen, when they can."""

    wait_refused = test_ways_in.ScaleFactorTest.wait_refused
    resident_kb = staticmethod(test_ways_in.ScaleFactorTest.resident_kb)

    REFUSED = [
        ("QT_SCALE_FACTOR", "1e4"),
        ("QT_SCALE_FACTOR", "2000"),
        ("QT_SCALE_FACTOR", "1e7"),
        ("QT_SCREEN_SCALE_FACTORS", "1e6"),
        ("Xft.dpi", "96000000"),
    ]

    def test_a_scale_past_the_bound_is_refused_in_one_line(self):
        for source, value in self.REFUSED:
            with self.subTest(f"{source}={value}"), XSession(window_manager=False) as session:
                env = dict(session.env)
                if source == "Xft.dpi":
                    subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {value}\n", text=True,
                                   env=session.env, check=True, capture_output=True)
                    self.assertIn(value, session.tool("xrdb", "-query", check=True))
                else:
                    env[source] = value
                process = start_program(session, env=env)
                self.wait_refused(process)
                lines = our_lines(session.program_stderr())
                self.assertEqual(process.returncode, 1, session.program_stderr())
                self.assertEqual(len(lines), 1, session.program_stderr())
                self.assertRegex(lines[0], r"^nupera-bench: scale the windows failed: .*"
                                 r"would be \d[\d.e+]*x\d[\d.e+]* pixels, more than a window")
                if source != "Xft.dpi":
                    self.assertIn(f"{source}={value}", lines[0])

    def test_a_window_larger_than_a_small_screen_is_shown(self):
        with XSession(width=224, height=256) as session:
            process = start_program(session)
            wid = session.find_window()
            session.wait_painted(wid)
            self.assertEqual(session.geometry(wid)[2:], CLIENT)
            self.assertIsNone(process.poll())
            self.assertEqual(session.program_stderr(), "")


class FewColoursTest(unittest.TestCase):
    """A screen of 256 colours, where the toolkit draws nothing: the program ends at start-up
    saying why."""

    def test_an_8_bit_screen_ends_the_program_in_one_line(self):
        with XSession(window_manager=False, depth=8) as session:
            process = start_program(session)
            self.assertEqual(wait_for_exit(process, 30), 1, session.program_stderr())
            lines = our_lines(session.program_stderr())
            self.assertEqual(len(lines), 1, session.program_stderr())
            self.assertRegex(lines[0], r"^nupera-bench: open the display failed: .*a depth of 8")


class NoSessionBusTest(unittest.TestCase):
    """No session bus: the program runs and leaves nothing behind, no bus and no file."""

    def test_it_runs_starts_no_bus_and_writes_nothing(self):
        with XSession() as session:
            home = Path(tempfile.mkdtemp(prefix="home-", dir=session.scratch))
            mark = f"nupera-no-bus-{os.getpid()}-{id(self)}"
            env = dict(session.env, HOME=str(home), NUPERA_E2E_MARK=mark)
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            process = start_program(session, env=env)
            session.wait_painted(session.find_window())
            process.terminate()
            wait_for_exit(process, 30)
            started = []
            for entry in Path("/proc").iterdir():
                try:
                    if mark.encode() in (entry / "environ").read_bytes():
                        started.append(f"{entry.name} {(entry / 'comm').read_text().strip()}")
                        os.kill(int(entry.name), 15)
                except (OSError, ValueError):
                    pass
            self.assertEqual(started, [], "processes the program left running")
            self.assertEqual(sorted(str(path) for path in home.rglob("*")), [])
            self.assertEqual(session.program_stderr(), "")


class MinimisedMainWindowTest(ProgramInXTestCase):
    """The window manager minimises the main window, which has no task-bar entry to bring it back
    by: it refuses, and is on the screen again."""

    def test_a_minimised_main_window_shows_again(self):
        # Every change of its WM_STATE as the X server reports it, read on a thread of its own.
        spy = subprocess.Popen(["xprop", "-spy", "-id", str(self.wid), "WM_STATE"],
                               env=self.session.env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (spy.kill(), spy.wait(), spy.stdout.close()))
        states = []
        threading.Thread(target=lambda: states.extend(spy.stdout), daemon=True).start()

        def reported():
            """The window states reported so far: one a change, each read when xprop got to it
            (by then a quick second change may have followed)."""
            return [state for line in list(states) for state in ("Normal", "Iconic")
                    if "window state:" in line and state in line]

        wait_until(reported, 10, "xprop to report the window's state")
        before = len(reported())
        self.session.tool("xdotool", "windowminimize", str(self.wid), check=True)
        # Two changes: the window manager's to Iconic, and back to Normal.
        wait_until(lambda: len(reported()) >= before + 2 and reported()[-1] == "Normal", 10,
                   "the main window to show again after it was minimised")
        wait_until(lambda: "IsViewable" in self.session.tool("xwininfo", "-id", str(self.wid)),
                   10, "the main window to be on the screen")
        self.session.wait_painted(self.wid)
        self.assertIsNone(self.program.poll())
        self.assertEqual(self.session.program_stderr(), "")


class SmallerThingsTest(unittest.TestCase):
    """The program's own line when the X server goes away; a title legacy tools read right."""

    def test_the_legacy_title_reads_right_under_the_c_locale(self):
        with XSession(window_manager=False) as session:
            process = start_program(session, env=dict(without_locale(session.env), LC_ALL="C"))
            wid = wait_until(lambda: session.search("--onlyvisible", "--pid", str(process.pid)),
                             30, "the main window")[0]
            self.assertEqual(session.property(wid, "WM_NAME"),
                             f'WM_NAME(UTF8_STRING) = "{WINDOW_TITLE}"')

    def test_the_x_server_going_away_ends_it_in_its_own_line(self):
        with XSession(window_manager=False) as session:
            process = start_program(session)
            session.wait_painted(session.find_window())
            server = session.processes[0]
            server.kill()
            server.wait()
            self.assertEqual(wait_for_exit(process, 30), 1)
            lines = our_lines(session.program_stderr())
            self.assertEqual(len(lines), 1, session.program_stderr())
            self.assertRegex(lines[0], r"^nupera-bench: .* failed: .*X server")


if __name__ == "__main__":
    unittest.main(verbosity=2)
