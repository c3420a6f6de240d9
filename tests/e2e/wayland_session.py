# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""Real Wayland sessions for end-to-end tests: a compositor nested in Xvfb (weston through its
X11 back end, or mutter in its nested mode), taking its input from the X server, so that
xdotool drives it as a person would. The program talks Wayland to the compositor and knows
nothing of the X server underneath.

Wayland tells a client nothing about other windows. Under weston the tests read its scene graph
(its debug protocol) for where each window is, its title and the stacking order; under mutter
they find the windows by their pictures on the screen."""

import json
import re
import shutil
import socket
import subprocess

import numpy as np
from PIL import ImageChops

from xsession import XSession, differs, run_tool, wait_until

SOCKET = "nupera-wayland"
WESTON_INI = """\
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff5f7f9f
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""

_VIEW = re.compile(r"^\s*View \d+ \(role (?P<role>[^,]+), PID (?P<pid>-?\d+), "
                   r"surface ID \d+, (?P<what>.*), 0x[0-9a-f]+\):$")
_TOPLEVEL = re.compile(r"^top-level window '(?P<title>.*)' of (?P<app_id>.*)$")
_POSITION = re.compile(r"^\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)$")
# What weston 14 says of a view it keeps but does not show (weston 10 lists no such view).
# Not "[buffer not available]": weston lets go of a shown surface's shared-memory buffer once
# it has copied it.
_NOT_SHOWN = re.compile(r"^\s*\[(?:view|surface) is not mapped!\]$")


def _start_probe(session, socket):
    """A Wayland client whose window shows a moving pattern, weston's simplest."""
    env = dict(session.env, WAYLAND_DISPLAY=socket)
    del env["DISPLAY"]
    probe = subprocess.Popen(["weston-simple-shm"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    session.processes.append(probe)
    return probe


class WestonSession(XSession):
    """weston on an Xvfb screen of the same size. Use as a context manager.

    outputs: weston's outputs side by side, each (width, height, scale) with its size in the
    compositor's own pixels (a window's layout pixels), each a window of its own on the X
    screen, laid side by side there at its scale's size; None for one output the size of the
    screen, at a scale of 1."""

    def __init__(self, width=1024, height=768, extra_env=None, outputs=None):
        self.outputs = outputs
        if outputs:
            width = sum(w * scale for w, _, scale in outputs)
            height = max(h * scale for _, h, scale in outputs)
        super().__init__(width, height, window_manager=False, extra_env=extra_env)

    def start_servers(self):
        super().start_servers()
        config = self.scratch / "weston.ini"
        if self.outputs:
            # The X11 back end names its outputs X1, X2, ... and takes each one's mode and
            # scale from its section.
            config.write_text(WESTON_INI + "".join(
                f"\n[output]\nname=X{number}\nmode={width}x{height}\nscale={scale}\n"
                for number, (width, height, scale) in enumerate(self.outputs, 1)))
            size = [f"--output-count={len(self.outputs)}"]
        else:
            config.write_text(WESTON_INI)
            size = [f"--width={self.width}", f"--height={self.height}"]
        self.weston_log = self.scratch / "weston.log"
        self.processes.append(subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}",
             *size, f"--config={config}", "--debug", f"--log={self.weston_log}"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: (self.scratch / SOCKET).exists(), 30, "weston to listen",
                   interval=0.1)
        wait_until(lambda: len([view for view in self.views() if view["role"] == "(null)"
                                and "background" in view["what"]]) == len(self.outputs or [1]),
                   30, "weston to show its desktop", interval=0.2)
        if self.outputs:
            self.place_outputs()
        # Ready once it shows a client's window: a probe's, gone again before the tests start.
        probe = _start_probe(self, SOCKET)
        try:
            wait_until(lambda: any(view["role"] == "xdg_toplevel" and view["pid"] == probe.pid
                                   for view in self.views()),
                       30, "weston to show a probe window", interval=0.1)
        finally:
            probe.terminate()
            probe.wait(5)
        wait_until(lambda: not any(view["pid"] == probe.pid for view in self.views()),
                   30, "weston to let its probe window go", interval=0.1)
        # weston follows the X pointer by its motions: two moves across the whole screen put
        # its pointer where the X server's is, and there it stays.
        self.tool("xdotool", "mousemove", str(self.width - 1), str(self.height - 1), check=True)
        self.tool("xdotool", "mousemove", "0", "0", check=True)

    def place_outputs(self):
        """Lays the outputs' windows side by side on the X screen (each opens at its top-left
        corner) and learns where each output lies among weston's: self.placed, each output's box
        in weston's pixels, its scale and its window's top-left corner on the X screen."""
        tree = self.tool("xwininfo", "-root", "-children", check=True)
        self.placed = []
        left = 0
        for number, (_, _, scale) in enumerate(self.outputs, 1):
            found = re.search(rf'(0x[0-9a-f]+) "Weston Compositor - X{number}"', tree)
            if found is None:
                raise AssertionError(f"weston made no window for its output X{number}: {tree}")
            wid = int(found[1], 16)
            self.tool("xdotool", "windowmove", "--sync", str(wid), str(left), "0", check=True)
            wait_until(lambda: XSession.geometry(self, wid)[:2] == (left, 0), 30,
                       f"weston's output X{number} to lie at {left}, 0 on the X screen")
            background = next(view for view in self.views()
                              if view["what"] == f"background for output X{number}")
            self.placed.append({"box": background["box"], "scale": scale, "at": (left, 0)})
            left += XSession.geometry(self, wid)[2]

    def output_of(self, point):
        """The output (from self.placed) that weston's point lies on."""
        x, y = point
        for output in self.placed:
            left, top, right, bottom = output["box"]
            if left <= x < right and top <= y < bottom:
                return output
        raise AssertionError(f"{point} lies on none of weston's outputs {self.placed}")

    def on_screen(self, point):
        """Where weston's point shows on the X screen."""
        output = self.output_of(point)
        left, top = output["box"][:2]
        return (output["at"][0] + (point[0] - left) * output["scale"],
                output["at"][1] + (point[1] - top) * output["scale"])

    def geometry(self, view):
        """(x, y, width, height) of the window on the screen now, decorations included."""
        for now in self.program_views():
            if now["title"] == view["title"]:
                left, top, right, bottom = now["box"]
                return left, top, right - left, bottom - top
        raise AssertionError(f"the window {view['title']!r} is gone")

    def program_env(self):
        env = dict(self.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")
        del env["DISPLAY"]  # nothing but Wayland to fall back on
        return env

    def views(self):
        """weston's views from the top of the stack down: role, pid, title, app id, box, and
        whether it is shown (mapped)."""
        out = run_tool(["weston-debug", "scene-graph"], dict(self.env, WAYLAND_DISPLAY=SOCKET),
                       timeout=30)
        views = []
        for line in out.splitlines():
            if match := _VIEW.match(line):
                view = {"role": match["role"], "pid": int(match["pid"]), "what": match["what"],
                        "title": None, "app_id": None, "box": None, "shown": True}
                if toplevel := _TOPLEVEL.match(match["what"]):
                    view.update(title=toplevel["title"], app_id=toplevel["app_id"])
                views.append(view)
            elif (match := _POSITION.match(line)) and views and views[-1]["box"] is None:
                views[-1]["box"] = tuple(int(v) for v in match.groups())
            elif _NOT_SHOWN.match(line) and views:
                views[-1]["shown"] = False
        return views

    def program_views(self, role="xdg_toplevel"):
        return [view for view in self.views()
                if view["role"] == role and self.program is not None
                and view["pid"] == self.program.pid]

    def find_view(self, title, timeout=30):
        """The program's window with this title, once weston shows it."""
        def shown():
            for view in self.program_views():
                if view["title"] == title or (view["title"] or "").startswith(title + " "):
                    return view
            return None
        return wait_until(shown, timeout, f"a Wayland window titled {title!r}", interval=0.2)

    def window_name(self, view):
        return repr(view["title"])

    def park_pointer(self, settle=True):
        """Moves the pointer to a corner of the screen away from the program's windows: weston
        draws the pointer into the picture the X server shows, and a button under it lights up.
        settle: also wait until the screen stops changing (not while a pass runs)."""
        boxes = [view["box"] for view in self.program_views() + self.program_views("xdg_popup")]
        margin = 40
        for x, y in [(0, 0), (self.width - 1, 0), (0, self.height - 1),
                     (self.width - 1, self.height - 1)]:
            if not any(left - margin <= x < right + margin and top - margin <= y < bottom + margin
                       for left, top, right, bottom in boxes):
                self.move_pointer(x, y, settle)
                return
        raise AssertionError(f"no corner of the screen is free of the program's windows: {boxes}")

    def move_pointer(self, x, y, settle=True):
        """Moves the pointer and waits until weston has drawn it there."""
        self.tool("xdotool", "mousemove", str(x), str(y), check=True)

        def drawn_there():
            for view in self.views():
                if view["role"] == "wl_pointer-cursor" and view["box"] is not None:
                    left, top, right, bottom = view["box"]
                    return left - 2 <= x <= right + 2 and top - 2 <= y <= bottom + 2
            return False
        wait_until(drawn_there, 30, f"weston to draw the pointer at {x}, {y}", interval=0.05)
        if settle:  # the scene graph is ahead of the screen by up to a frame
            self.wait_settled()

    def describe_windows(self):
        return ", ".join(f"{view['role']} {view['title']!r} at {view['box']}"
                         for view in self.program_views() + self.program_views("xdg_popup")) \
            or "none"

    def window_stack(self):
        """weston's scene graph, its views from the top down, and the X server's windows."""
        scene = run_tool(["weston-debug", "scene-graph"],
                         dict(self.env, WAYLAND_DISPLAY=SOCKET), timeout=30)
        return f"{scene}\n\n{super().window_stack()}"

    def describe_focus(self):
        toplevels = [view for view in self.views() if view["role"] == "xdg_toplevel"]
        if not toplevels:
            return "no window (the compositor's top window)"
        return f"{toplevels[0]['title']!r} is the compositor's top window"


MUTTER_SOCKET = "nupera-mutter"


def mutter_major(env):
    """The major version of the mutter installed, from its --version."""
    told = run_tool(["mutter", "--version"], env)
    found = re.match(r"mutter (\d+)\.", told)
    if found is None:
        raise AssertionError(f"mutter --version told no version: {told.strip()!r}")
    return int(found[1])


class MutterSession(XSession):
    """mutter in its nested mode on an Xvfb screen of the same size, with a session bus of its
    own. Use as a context manager.

    scales: monitors side by side, each width x height pixels, at these scales (mutter lays
    them out by their pixels: a window is its scale's times its layout size on each); None for
    one monitor at a scale of 1."""

    def __init__(self, width=1024, height=768, extra_env=None, scales=None):
        self.scales = scales or [1]
        self.monitor_size = (width, height)
        super().__init__(width * len(self.scales), height, window_manager=False,
                         extra_env=extra_env)

    def start_servers(self):
        super().start_servers()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        bus.stdout.close()
        self.mutter_major = mutter_major(self.env)
        self.mutter_log = self.scratch / "mutter.log"
        with open(self.mutter_log, "w") as log:
            self.processes.append(subprocess.Popen(
                ["mutter", "--nested", "--wayland", "--no-x11",
                 f"--wayland-display={MUTTER_SOCKET}"],
                env=dict(self.env,
                         MUTTER_DEBUG_DUMMY_MODE_SPECS="{}x{}".format(*self.monitor_size),
                         MUTTER_DEBUG_NUM_DUMMY_MONITORS=str(len(self.scales)),
                         MUTTER_DEBUG_DUMMY_MONITOR_SCALES=",".join(map(str, self.scales))),
                stdout=log, stderr=log))
        wait_until(lambda: (self.scratch / MUTTER_SOCKET).exists()
                   and "mutter" in self.tool("xwininfo", "-root", "-children"),
                   30, "mutter to listen and show its screen", interval=0.2)
        self.wait_settled()
        # Ready once it shows a client's window: a probe's, which changes what the screen shows;
        # its pattern moves until it is gone, before the tests start.
        # mutter dithers its background anew on each redraw, by a level.
        bare = self.screenshot("bare")

        def probe_shown():
            gap = ImageChops.difference(self.screenshot("probe"), bare)
            return max(high for _, high in gap.getextrema()) > 2
        probe = _start_probe(self, MUTTER_SOCKET)
        try:
            wait_until(probe_shown, 30, "mutter to show a probe window", interval=0.1)
        finally:
            probe.terminate()
            probe.wait(5)
        self.wait_settled()

    def monitor_boxes(self):
        """Each monitor's box on the screen, in the order of self.scales."""
        width, height = self.monitor_size
        return [(number * width, 0, (number + 1) * width, height)
                for number in range(len(self.scales))]

    def program_env(self):
        env = dict(self.env, WAYLAND_DISPLAY=MUTTER_SOCKET, QT_QPA_PLATFORM="wayland")
        del env["DISPLAY"]
        return env

    def window_stack(self):
        return ("mutter tells no client of its windows; the screenshot shows them\n\n"
                + super().window_stack())

    def describe_focus(self):
        return "unknown: mutter tells no client which window has the focus"

    def describe_windows(self):
        return "unknown: mutter tells no client of its windows"


def find_picture(screen, picture):
    """Where on the screen (an image) the picture shows pixel for pixel: its top-left corner,
    or None."""
    shown = np.asarray(screen.convert("RGB"), dtype=np.int16)
    wanted = np.asarray(picture.convert("RGB"), dtype=np.int16)
    height, width = wanted.shape[:2]
    area = shown[: shown.shape[0] - height + 1, : shown.shape[1] - width + 1]
    candidates = np.ones(area.shape[:2], dtype=bool)
    for dy, dx in [(0, 0), (0, width - 1), (height - 1, 0), (height - 1, width - 1),
                   (height // 2, width // 2), (height // 3, width // 4)]:
        candidates &= (shown[dy: dy + area.shape[0], dx: dx + area.shape[1]]
                       == wanted[dy, dx]).all(axis=-1)
    for y, x in zip(*np.nonzero(candidates)):
        if (shown[y: y + height, x: x + width] == wanted).all():
            return int(x), int(y)
    return None


KWIN_SOCKET = "nupera-kwin"
# How every KWin's nested window is titled, before the parts that differ between releases.
KWIN_WINDOW_TITLE = '"KDE Wayland Compositor'


def _accepts(path):
    """Whether a Unix socket at path takes a connection."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
        try:
            client.connect(str(path))
        except OSError:
            return False
        return True


class KWinSession(XSession):
    """KWin (Plasma's compositor) nested in Xvfb, with a session bus of its own. Use as a
    context manager. Like mutter it tells a client nothing of its windows.
    scale: the scale of KWin's screen (a fraction of device pixels a pixel, as a desktop's
    settings give it), told to its clients that take fractional scales (KWin 6)."""

    def __init__(self, width=1024, height=768, extra_env=None, scale=None):
        super().__init__(width, height, window_manager=False, extra_env=extra_env)
        self.scale = scale

    def write_output_config(self):
        """KWin 6's record of its screen's settings, as it keeps them between sessions: its one
        output, the nested window (X11-0), at the session's scale."""
        config = self.scratch / ".config" / "kwinoutputconfig.json"
        config.parent.mkdir(parents=True, exist_ok=True)
        config.write_text(json.dumps([
            {"name": "outputs", "data": [{
                "connectorName": "X11-0", "scale": float(self.scale),
                "mode": {"width": self.width, "height": self.height, "refreshRate": 60000}}]},
            {"name": "setups", "data": [{"lidClosed": False, "outputs": [{
                "enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0},
                "priority": 0}]}]},
        ]))

    def start_servers(self):
        super().start_servers()
        if self.scale is not None:
            self.write_output_config()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus()
        # Debian gives the binary file capabilities, which a sandbox without them refuses to
        # run; a copy has none, and KWin wants its own name.
        kwin = self.scratch / "kwin" / "kwin_wayland"
        kwin.parent.mkdir()
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)
        self.kwin_log = self.scratch / "kwin.log"
        with open(self.kwin_log, "w") as log:
            self.processes.append(subprocess.Popen(
                [str(kwin), f"--x11-display={self.display}", f"--socket={KWIN_SOCKET}",
                 "--no-lockscreen", "--no-global-shortcuts", f"--width={self.width}",
                 f"--height={self.height}"],
                env=self.env, stdout=log, stderr=log))
        # Listening once its socket takes a connection; showing its screen once its window is
        # on the X server's root (titled with the socket's name by KWin 5, with a hint about
        # grabbing the input by KWin 6).
        wait_until(lambda: _accepts(self.scratch / KWIN_SOCKET)
                   and KWIN_WINDOW_TITLE in self.tool("xwininfo", "-root", "-children"),
                   30, "KWin to listen and show its screen", interval=0.2)
        self.wait_settled()
        # Ready once it shows a client's window: a probe's, gone again before the tests start.
        bare = self.screenshot("bare")
        probe = _start_probe(self, KWIN_SOCKET)
        try:
            wait_until(lambda: differs(self.screenshot("probe"), bare), 30,
                       "KWin to show a probe window", interval=0.1)
        finally:
            probe.terminate()
            probe.wait(5)
        wait_until(lambda: not differs(self.screenshot("probe-gone"), bare), 30,
                   "KWin to let its probe window go", interval=0.1)

    def program_env(self):
        env = dict(self.env, WAYLAND_DISPLAY=KWIN_SOCKET, QT_QPA_PLATFORM="wayland")
        del env["DISPLAY"]
        return env

    def describe_focus(self):
        return "unknown: KWin tells no client which window has the focus"

    def describe_windows(self):
        return "unknown: KWin tells no client of its windows"
