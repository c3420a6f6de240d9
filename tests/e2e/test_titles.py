# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The windows' titles are exactly their layouts' texts, on X11 and on Wayland: nothing, such as
the program's name, is added to them."""

import re
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from xsession import BINARY, ProgramInXTestCase, XSession, wait_until  # noqa: E402

MAIN_TITLE = "ぬぺらベンチマーク"
VERSION_TITLE = "ﾊﾞｰｼﾞｮﾝ情報"


def open_version_window_from_the_keyboard(session):
    session.key("shift+F10")
    session.key("Return")


class TitlesOnX11Test(ProgramInXTestCase):
    def test_the_titles_are_the_layouts_texts(self):
        self.assertEqual(self.session.property(self.wid, "_NET_WM_NAME"),
                         f'_NET_WM_NAME(UTF8_STRING) = "{MAIN_TITLE}"')
        x, y = self.origin
        self.session.click(x + 20, y + 20)  # focuses the window, nothing more
        open_version_window_from_the_keyboard(self.session)
        verinfo = self.session.find_window(VERSION_TITLE)
        self.assertEqual(self.session.property(verinfo, "_NET_WM_NAME"),
                         f'_NET_WM_NAME(UTF8_STRING) = "{VERSION_TITLE}"')


class TitlesOnWaylandTest(unittest.TestCase):
    """Weston in kiosk mode inside Xvfb, its input from the X server; the titles read from the
    program's own Wayland requests (WAYLAND_DEBUG), as the compositor receives them."""

    def setUp(self):
        self.session = XSession(window_manager=False).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        socket = "wayland-nupera"
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--shell=kiosk-shell.so", f"--socket={socket}",
             "--width=640", "--height=480", "--idle-time=0"],
            env=self.session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, weston)
        wait_until(lambda: (self.session.scratch / socket).exists(), 20, "weston to listen")
        self.program = self.session.start(BINARY, env={
            "QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": socket, "WAYLAND_DEBUG": "1"})

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()

    def titles(self):
        return re.findall(r'xdg_toplevel@\d+\.set_title\("(.*)"\)', self.session.program_stderr())

    def wait_for(self, what, condition):
        try:
            return wait_until(condition, 20, what)
        except AssertionError as timed_out:
            running = "still runs" if self.program.poll() is None else "has ended"
            said = self.session.program_stderr()[-2000:]
            raise AssertionError(f"{timed_out}; the program {running}; it printed: ...{said}")

    def test_the_titles_are_the_layouts_texts(self):
        self.wait_for("the main window's title", lambda: MAIN_TITLE in self.titles())
        self.wait_for("the keyboard's focus",
                      lambda: re.search(r"wl_keyboard@\d+\.enter", self.session.program_stderr()))
        self.session.tool("xdotool", "mousemove", "320", "240", check=True)  # into weston
        # Held down as a person holds it: weston grants the menu its grab only while the press
        # that asked for it is the newest input.
        self.session.tool("xdotool", "keydown", "shift+F10", check=True)
        self.wait_for("the menu", lambda: ".get_popup(" in self.session.program_stderr())
        self.session.tool("xdotool", "keyup", "shift+F10", check=True)
        self.session.key("Return")
        self.wait_for("the version window's title", lambda: len(self.titles()) >= 2)
        self.assertEqual(self.titles(), [MAIN_TITLE, VERSION_TITLE])


if __name__ == "__main__":
    unittest.main(verbosity=2)
