# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""Ways into the program that a new or a hostile user takes, each ending well: the display given
by -display, odd scale factors, a key held on a busy machine, a minimised version window."""

import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from test_main_window import read_result_line  # noqa: E402
from test_menu import ON_PICTURE, MenuSteps  # noqa: E402
from xsession import (BINARY, CLIENT, WINDOW_MANAGER, WINDOW_TITLE,  # noqa: E402
                      ProgramInXTestCase, XSession, differs, kwin_x11_major, save,
                      wait_for_exit, wait_until)

SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
ON_START = (112, 240)
# What a pass changes: the picture and the result line, not START (which a held key draws down).
PASS_AREA = (0, 0, 225, 224)
# Peak resident memory the program may take, whatever it is asked.
MEMORY_BAR_KB = 1024 * 1024


def our_lines(stderr):
    return [line for line in stderr.splitlines() if line.strip()]


def start_program(session, arguments=(), env=None):
    """Starts the program in the session with arguments, in exactly the environment given (or the
    session's)."""
    if env is not None:
        session.program_env = lambda: env
    return session.start(BINARY, arguments=arguments)


class PassSteps:
    """Runs passes in self.session on the window self.wid at self.origin."""

    def at(self, point, origin=None):
        x, y = origin or self.origin
        return x + point[0], y + point[1]

    def pass_area(self):
        x, y = self.origin
        return self.session.screenshot("window").crop(
            (x + PASS_AREA[0], y + PASS_AREA[1], x + PASS_AREA[2], y + PASS_AREA[3]))

    def still_changing(self):
        first = self.pass_area()
        time.sleep(0.3)
        return differs(self.pass_area(), first)

    def wait_for_pass_to_start(self, before, what="the pass to start"):
        wait_until(lambda: differs(self.pass_area(), before), 30, what, interval=0.1)

    def wait_for_pass_to_end(self, what="the pass to end"):
        wait_until(lambda: not self.still_changing(), 25, what, interval=0)

    def assert_no_pass_for(self, seconds, message):
        first = self.pass_area()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            time.sleep(0.3)
            if differs(self.pass_area(), first):
                self.fail(f"{message}, {seconds - (deadline - time.monotonic()):.2f} s in")

    def run_a_pass_by_click(self, name):
        """Clicks START, waits for the pass to end; yields the result line as read."""
        before = self.pass_area()
        self.session.click(*self.at(ON_START))
        self.wait_for_pass_to_start(before)
        self.wait_for_pass_to_end()
        x, y = self.origin
        window = self.session.screenshot(name).crop((x, y, x + CLIENT[0], y + CLIENT[1]))
        save(window, SHOTS, name)
        return read_result_line(window, name)


class DisplayOptionTest(PassSteps, unittest.TestCase):
    """-display DISPLAY, as --help offers it: the program's windows, its input and the clock
    it judges input by are all on that display, whatever DISPLAY says."""

    def run_two_passes(self, session, env):
        start_program(session, ["-display", session.display], env)
        self.session = session
        self.wid = session.find_window()
        session.wait_painted(self.wid)
        self.origin = session.geometry(self.wid)[:2]
        for number in (1, 2):
            text = self.run_a_pass_by_click(f"display-option-pass-{number}")
            self.assertIsNone(session.program.poll(), f"the program ended after pass {number}: "
                              f"{session.program_stderr()}")
            self.assertRegex(text, r"^\d{4,}杯", f"pass {number}: result line read as {text!r}")
        self.assertEqual(session.program_stderr(), "")

    def test_with_display_unset_or_empty_two_passes_end_with_scores(self):
        for how in ("unset", "empty"):
            with self.subTest(DISPLAY=how), XSession() as session:
                env = dict(session.env)
                if how == "unset":
                    del env["DISPLAY"]
                else:
                    env["DISPLAY"] = ""
                self.run_two_passes(session, env)

    def test_with_display_naming_another_live_server_nothing_goes_there(self):
        with XSession(window_manager=False) as elsewhere, XSession() as session:
            def windows_elsewhere():
                tree = elsewhere.tool("xwininfo", "-root", "-children")
                return [line.strip() for line in tree.splitlines()
                        if line.strip().startswith("0x")]
            before = windows_elsewhere()
            # With no session bus, D-Bus would start one through the display DISPLAY names
            # and leave its own window there.
            self.run_two_passes(session, dict(
                session.env, DISPLAY=elsewhere.display,
                DBUS_SESSION_BUS_ADDRESS=f"unix:path={session.scratch}/no-bus"))
            # Input made during a pass is still judged by this server's clock and thrown away.
            before_click = self.pass_area()
            self.session.click(*self.at(ON_START))
            self.wait_for_pass_to_start(before_click)
            for _ in range(3):
                self.session.click(*self.at(ON_START))
            self.wait_for_pass_to_end()
            self.assert_no_pass_for(1.5, "a click made during the pass started another")
            self.assertEqual(windows_elsewhere(), before,
                             f"the program made windows on the display DISPLAY names "
                             f"({elsewhere.display}), not the one it was given")


class ScaleFactorTest(unittest.TestCase):
    """QT_SCALE_FACTOR, which the manual names: a factor the program can honour runs; any other
    is refused in one line that names it, before it costs the machine anything."""

    # The factor, and the client size it runs at, or None where it is refused. The screen is
    # 1024 x 768.
    CASES = [
        ("-1", None),       # Qt itself crashes on it
        ("0", None),
        ("nan", None),
        ("inf", None),
        ("abc", None),      # not a number at all
        ("1e-9", None),     # positive, but the window would have no pixel
        ("100", None),      # a window of 22500 x 25700 pixels
        ("4", (900, 1028)), # taller than the screen, and shown all the same
        ("2", (450, 514)),
        ("1.5", (338, 386)),
        ("", CLIENT),       # empty is unset, for Qt as for the program
    ]

    def test_each_factor_runs_or_is_refused_in_one_line(self):
        with XSession(window_manager=False) as session:
            for factor, size in self.CASES:
                with self.subTest(QT_SCALE_FACTOR=factor):
                    process = start_program(session,
                                            env=dict(session.env, QT_SCALE_FACTOR=factor))
                    if size is None:
                        self.wait_refused(process)
                        lines = our_lines(session.program_stderr())
                        self.assertEqual(process.returncode, 1, session.program_stderr())
                        self.assertEqual(len(lines), 1, session.program_stderr())
                        self.assertRegex(lines[0], r"^nupera-bench: ")
                        self.assertIn(f"QT_SCALE_FACTOR={factor}", lines[0])
                    else:
                        wid = session.find_window(WINDOW_TITLE)
                        self.assertEqual(session.geometry(wid)[2:], size)
                        session.wait_painted(wid)
                        self.assertLessEqual(self.resident_kb(process.pid, "VmHWM"),
                                             MEMORY_BAR_KB)
                        process.terminate()
                        wait_for_exit(process, 30)
                        self.assertEqual(session.program_stderr(), "")

    def wait_refused(self, process, timeout=20):
        """Waits for the program to end, ending it first if it takes more than the bar."""
        deadline = time.monotonic() + timeout
        while process.poll() is None:
            taken = self.resident_kb(process.pid, "VmRSS")
            if taken is not None and taken > MEMORY_BAR_KB:
                process.kill()
                process.wait()
                self.fail(f"the program took {taken // 1024} MiB and still ran")
            if time.monotonic() > deadline:
                process.kill()
                process.wait()
                self.fail(f"the program still ran after {timeout} s")
            time.sleep(0.02)

    @staticmethod
    def resident_kb(pid, field):
        """A size from the process's status in KiB (VmRSS now, VmHWM its peak); None once it
        has ended."""
        try:
            status = Path(f"/proc/{pid}/status").read_text()
        except OSError:
            return None
        for line in status.splitlines():
            if line.startswith(f"{field}:"):
                return int(line.split()[1])
        return None


class BusyCores:
    """Every processor the tests may use kept busy, as another program would keep them."""

    def __enter__(self):
        count = len(os.sched_getaffinity(0))
        self.loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                      for _ in range(count)]
        return self

    def __exit__(self, *exc):
        for loop in self.loops:
            loop.kill()
        for loop in self.loops:
            loop.wait()
        return False


class HeldKeyTest(PassSteps, ProgramInXTestCase):
    """A key held down on START repeats; one press and release of a key is at most one pass."""

    def setUp(self):
        super().setUp()
        self.session.click(*self.at(ON_PICTURE))  # a left press on the picture focuses it
        self.session.wait_for_focus(self.wid)

    def hold(self, key):
        self.session.tool("xdotool", "keydown", key, check=True)
        self.addCleanup(self.session.tool, "xdotool", "keyup", key)

    def test_space_held_on_busy_cores_starts_no_pass_until_released(self):
        before = self.pass_area()
        with BusyCores():
            self.hold("space")
            self.assert_no_pass_for(6, "a pass started while Space was held")
            self.session.tool("xdotool", "keyup", "space", check=True)
        # Released: the one press and release is one pass, as a click is.
        self.wait_for_pass_to_start(before, "the pass of the press and release")
        self.wait_for_pass_to_end()
        self.assert_no_pass_for(1.5, "a second pass started after the one key press")
        self.assertIsNone(self.program.poll())

    def test_enter_held_past_its_pass_starts_no_second_one(self):
        before = self.pass_area()
        self.hold("Return")
        # Enter presses START at once; its repeats go on through the pass and after it.
        self.wait_for_pass_to_start(before, "the pass of the Enter press")
        self.wait_for_pass_to_end("the pass to end while Enter is held (passes back to back?)")
        self.assert_no_pass_for(2, "Enter's repeats started another pass")
        self.session.tool("xdotool", "keyup", "Return", check=True)
        self.assert_no_pass_for(1, "the release of Enter started another pass")


class MinimisedVersionWindowTest(PassSteps, MenuSteps, ProgramInXTestCase):
    """The version window blocks the main window. Where the window manager lets it be
    minimised all the same, a click or a key on the main window brings it back."""

    def motif_functions(self, wid):
        """The functions the window's Motif hints allow, or None when they name none."""
        hints = self.session.property(wid, "_MOTIF_WM_HINTS").partition("=")[2]
        fields = [int(value, 0) for value in hints.split(",")] if hints else []
        return fields[1] if fields and fields[0] & 1 else None

    def minimise(self, wid):
        """Asks the window manager to minimise the window, as a task bar does; yields whether it
        stays minimised."""
        allowed = self.session.property(wid, "_NET_WM_ALLOWED_ACTIONS")
        self.session.tool("xdotool", "windowminimize", str(wid), check=True)
        if "_NET_WM_ACTION_MINIMIZE" not in allowed:
            return False
        if WINDOW_MANAGER == "kwin_x11" and kwin_x11_major(self.session.env) >= 6:
            # KWin 6 minimises it, gives the focus to the main window, and brings the main
            # window's modal window straight back with it (KWin 5 leaves it minimised): it is
            # back in front before any click or key.
            self.assert_back_in_front(wid, "KWin 6's minimise")
            return False
        frame = self.session.frame_of(wid)

        def minimised():
            # Off the screen, frame and all: openbox takes the clicks made while it still
            # animates the frame away.
            return ("Iconic" in self.session.property(wid, "WM_STATE")
                    and "IsViewable" not in self.session.tool("xwininfo", "-id", str(frame)))
        wait_until(minimised, 10, "the version window to be minimised")
        return True

    def assert_back_in_front(self, wid, how):
        """Within two seconds the version window is shown again, drawn, above the main
        window."""
        def back():
            if "Normal" not in self.session.property(wid, "WM_STATE"):
                return None
            stacking = self.session.property("root", "_NET_CLIENT_LIST_STACKING")
            stacked = [int(w, 16) for w in stacking.partition("#")[2].replace(",", " ").split()]
            if wid not in stacked or stacked.index(wid) < stacked.index(self.wid):
                return None
            return self.version_window_drawn(self.session.geometry(wid)[:2])
        shot = wait_until(back, 2, f"the version window to come back after {how}")
        x, y = self.origin
        name = "-".join(word.strip("()") for word in how.split())
        save(shot.crop((x - 40, y - 40, x + CLIENT[0] + 40, y + CLIENT[1] + 40)), SHOTS,
             f"version-window-back-after-{name}")
        self.assertNotIn("_NET_WM_STATE_HIDDEN", self.session.property(wid, "_NET_WM_STATE"))

    def test_a_click_or_a_key_on_the_main_window_brings_it_back(self):
        ways = {
            "a click": lambda: self.session.click(*self.at(ON_PICTURE)),
            # A keyboard user's way: the main window is given the focus, then a key that does
            # nothing in either window (where the focus goes on to the version window at once,
            # Space would press its OK).
            "a key": lambda: (self.session.tool("xdotool", "windowfocus", "--sync",
                                                str(self.wid), check=True),
                              self.session.key("x")),
        }
        for number, (how, act) in enumerate(ways.items()):
            with self.subTest(how):
                if number > 0:
                    self.start_program()  # a program of its own, whatever the last one left
                untouched = self.pass_area()
                wid = self.open_version_window()
                wait_until(lambda: self.version_window_drawn(self.session.geometry(wid)[:2]),
                           10, "the version window to be drawn")
                # Minimise is not among what the window asks its window manager for.
                functions = self.motif_functions(wid)
                self.assertIsNotNone(functions, "the version window has no Motif functions")
                self.assertFalse(functions & 0x08, f"Motif functions {functions:#x} allow "
                                 "minimise")
                minimised = self.minimise(wid)
                act()
                self.assert_back_in_front(wid, how if minimised else f"{how} (not minimised)")
                self.assertEqual(self.visible_windows(), {self.wid, wid})
                # And it takes the keyboard again: Escape closes it.
                self.session.wait_for_focus(wid, timeout=10)
                self.session.key("Escape")
                self.wait_closed(wid)
                self.session.wait_settled()
                self.assertFalse(differs(self.pass_area(), untouched),
                                 "the main window took the input meant to bring the other back")
                self.assertIsNone(self.program.poll(), "the program ended")
                self.assertEqual(self.session.program_stderr(), "")


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
