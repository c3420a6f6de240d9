# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""A real X session for end-to-end tests: Xvfb, a window manager (openbox unless told), and the
program, driven with xdotool the way a person would drive it, and looked at through screenshots.

Every wait that times out says, for each session open at the time, what the program printed,
whether it still runs and which window had the focus, and names the files where it saved the
whole screen and the window stack. Every tool whose output is read is checked for its exit
status; a failed one says so, with what it printed."""

import contextlib
import ctypes
import itertools
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image, ImageChops, ImageGrab

WINDOW_TITLE = "ぬぺらベンチマーク"
CLIENT = (225, 257)
# How often a pass's window is looked at: it changes on every frame while the pass runs.
LOOK_INTERVAL = 0.3
BINARY = Path(os.environ.get("NUPERA_BINARY", "build/nupera-bench")).resolve()
# A library to preload into the program: the sanitizer build's leak check at _Exit.
PRELOAD = os.environ.get("NUPERA_PRELOAD")
# The window that tells when a window manager has started: its name.
PROBE = "nupera-e2e-probe"
# The window manager the sessions run unless a test asks for another (or for none).
WINDOW_MANAGER = os.environ.get("NUPERA_WINDOW_MANAGER", "openbox")
# Where screenshots go: a folder of the test's own under CTest.
SCREENSHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots")).resolve()


class TimedOut(AssertionError):
    pass


class ToolFailed(AssertionError):
    pass


def run_tool(command, env, ok_codes=(0,), timeout=60):
    """Runs a tool whose output is read: its standard output, or a failure that says how it
    ended and what it printed."""
    try:
        result = subprocess.run(command, env=env, capture_output=True, text=True,
                                timeout=timeout)
    except subprocess.TimeoutExpired:
        raise ToolFailed(f"{' '.join(command)} gave no answer in {timeout} s") from None
    if result.returncode not in ok_codes:
        raise ToolFailed(f"{' '.join(command)} exited with status {result.returncode}:"
                         f" {result.stderr.strip() or '(nothing on its standard error)'}")
    return result.stdout


class _XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, as far as its pixel layout."""
    _fields_ = [(name, ctypes.c_int) for name in (
        "width", "height", "xoffset", "format")] + [("data", ctypes.c_void_p)] + [
        (name, ctypes.c_int) for name in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth",
            "bytes_per_line", "bits_per_pixel")] + [
        (name, ctypes.c_ulong) for name in ("red_mask", "green_mask", "blue_mask")]


def _xlib():
    """Xlib, its calls typed as the helpers here use them."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    for size in ("XDisplayWidth", "XDisplayHeight"):
        getattr(xlib, size).argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    return xlib


@contextlib.contextmanager
def _xlib_connection(display):
    """Xlib and a connection of its own to the display, closed after."""
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise OSError(f"cannot open display {display}")
    try:
        yield xlib, connection
    finally:
        xlib.XCloseDisplay(connection)


def compositing(display):
    """Whether a compositing manager runs on the display's first screen: one owns the selection
    _NET_WM_CM_S0."""
    with _xlib_connection(display) as (xlib, connection):
        selection = xlib.XInternAtom(connection, b"_NET_WM_CM_S0", 0)
        return xlib.XGetSelectionOwner(connection, selection) != 0


def client_pixmap_bytes(display, resource):
    """How many bytes of pixmaps the X server holds for the client that made the resource (a
    window's id, say), as the X-Resource extension counts them."""
    xres = ctypes.CDLL("libXRes.so.1")
    xres.XResQueryClientPixmapBytes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                 ctypes.POINTER(ctypes.c_ulong)]
    with _xlib_connection(display) as (_, connection):
        held = ctypes.c_ulong()
        if not xres.XResQueryClientPixmapBytes(connection, resource, ctypes.byref(held)):
            raise OSError(f"the X server on {display} did not say what pixmaps {resource:#x}'s"
                          " client holds")
        return held.value


def grab_screen(display):
    """The whole screen as RGB, read with Xlib's XGetImage at any depth of true colour
    (Pillow's grab takes 24 and 32 bits only); each channel widened to 8 bits."""
    with _xlib_connection(display) as (xlib, connection):
        width, height = xlib.XDisplayWidth(connection, 0), xlib.XDisplayHeight(connection, 0)
        all_planes, z_pixmap = ctypes.c_ulong(-1).value, 2
        image = xlib.XGetImage(connection, xlib.XDefaultRootWindow(connection), 0, 0, width,
                               height, all_planes, z_pixmap)
        if not image:
            raise OSError(f"XGetImage failed on display {display}")
        try:
            got = image.contents
            if got.bits_per_pixel not in (16, 32) or got.byte_order != 0:
                raise OSError(f"a screen of {got.bits_per_pixel} bits a pixel, byte order"
                              f" {got.byte_order}, is not read here")
            raw = ctypes.string_at(got.data, got.bytes_per_line * height)
            dtype = np.dtype("<u2" if got.bits_per_pixel == 16 else "<u4")
            words = np.frombuffer(raw, dtype=dtype).reshape(height, -1)[:, :width]
            channels = []
            for mask in (got.red_mask, got.green_mask, got.blue_mask):
                shift = (mask & -mask).bit_length() - 1
                top = mask >> shift
                channels.append(((words.astype(np.uint32) >> shift & top) * 255 + top // 2)
                                // top)
            return Image.fromarray(np.dstack(channels).astype(np.uint8), "RGB")
        finally:
            xlib.XDestroyImage(image)


# Numbers the evidence a timed-out wait leaves, unique within the test's process.
_evidence_numbers = itertools.count(1)


# The sessions open now, each able to say how things stand when a wait times out.
_open_sessions = []


def sessions_state():
    return "".join(f"\n{session.describe()}" for session in _open_sessions)


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition until it returns something truthy; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimedOut(f"timed out after {timeout} s waiting for {what}{sessions_state()}")
        time.sleep(interval)


def wait_for_exit(process, timeout):
    """The process's exit status once it ends; fails after timeout seconds."""
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        raise TimedOut(f"timed out after {timeout} s waiting for process {process.pid} to end"
                       f"{sessions_state()}") from None


# How each window manager the tests use is started.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    # The same compositing: each window drawn off the screen, the screen made of them by xfwm4.
    "xfwm4_compositing": ["xfwm4", "--compositor=on", "--vblank=off", "--sm-client-disable"],
    # Its own settings in the session's home: no wallpaper. It still runs fbsetbg, which with no
    # wallpaper setter installed says so in a window of its own, at a time of its own: a
    # stand-in that does nothing comes first in its PATH.
    "fluxbox": ["sh", "-c", "mkdir -p \"$HOME/.fluxbox/bin\" && echo 'background: none' >"
                " \"$HOME/.fluxbox/overlay\" && echo \"session.styleOverlay: $HOME/.fluxbox/overlay\""
                " > \"$HOME/.fluxbox/init\" && printf '#!/bin/sh\\n' > \"$HOME/.fluxbox/bin/fbsetbg\""
                " && chmod +x \"$HOME/.fluxbox/bin/fbsetbg\""
                " && PATH=\"$HOME/.fluxbox/bin:$PATH\" exec fluxbox"],
    # Plasma's, with Breeze's title bars; without compositing where it can (KWin 5), so that
    # the screen shows each window as it draws itself.
    "kwin_x11": ["kwin_x11", "--replace"],
}
# Window managers that want a session bus, and what else their environment holds.
WINDOW_MANAGER_BUS = {"kwin_x11"}
# Window managers that composite the screen as started here.
COMPOSITING = {"xfwm4_compositing"}
WINDOW_MANAGER_ENV = {"kwin_x11": {"KWIN_COMPOSE": "N"}}


# The global shortcuts daemon's name on the session bus.
GLOBAL_SHORTCUTS = "org.kde.kglobalaccel"


def bus_has_owner(env, name):
    """Whether the name has an owner on the session bus env names."""
    reply = run_tool(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                      f"string:{name}"], env)
    return reply.split()[-1] == "true"


def kwin_x11_major(env):
    """The major version of the KWin for X11 installed, from its --version (which wants a
    display: env's)."""
    told = run_tool(["kwin_x11", "--version"], env)
    found = re.search(r"\bkwin(?:_x11)? (\d+)\.", told)
    if found is None:
        raise ToolFailed(f"kwin_x11 --version told no version: {told.strip()!r}")
    return int(found[1])


def composites_as_started(window_manager, env):
    """Whether the window manager composites the screen as started here: those in COMPOSITING
    do; KWin 5 does not, told so by KWIN_COMPOSE=N, but KWin 6 composites on X11 even so."""
    if window_manager == "kwin_x11":
        return kwin_x11_major(env) >= 6
    return window_manager in COMPOSITING


def describe_threads(pid):
    """Each thread's name, scheduler state and where in the kernel it waits, from /proc."""
    described = []
    try:
        for task in sorted(Path(f"/proc/{pid}/task").iterdir()):
            name = (task / "comm").read_text().strip()
            state = (task / "stat").read_text().rpartition(")")[2].split()[0]
            waits = (task / "wchan").read_text().strip() or "-"
            described.append(f"{name} {state} {waits}")
    except OSError as error:
        described.append(f"unreadable ({error})")
    return ", ".join(described)


class XSession:
    """Xvfb with a window manager on a free display. Use as a context manager.

    window_manager: True for the tests' own (WINDOW_MANAGER), a name from WINDOW_MANAGERS, or
    False for none. monitors: the screen split into monitors, each (name, width, height, x, y),
    the first the primary one; None for the screen as one monitor."""

    def __init__(self, width=1024, height=768, window_manager=True, extra_env=None,
                 monitors=None, depth=24):
        self.width, self.height, self.depth = width, height, depth
        self.monitors = monitors
        self.window_manager = WINDOW_MANAGER if window_manager is True else window_manager
        self.extra_env = extra_env or {}
        self.processes = []
        self.program = None
        self.stderr_path = None
        self.window_manager_process = None
        self.window_manager_log = None
        self.display = None
        # The session's own runtime folder (mode 700) and home, so that nothing of the
        # machine's desktop leaks in and nothing is left behind.
        self.scratch = Path(tempfile.mkdtemp(prefix="nupera-e2e-"))

    def __enter__(self):
        try:
            self.start_servers()
        except BaseException:
            self.__exit__(None, None, None)  # leave nothing running behind a failed start
            raise
        return self

    def start_servers(self):
        """Starts the display server and the window manager; subclasses add theirs."""
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as display_number:
            self.display = ":" + display_number.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=str(self.scratch),
                        HOME=str(self.scratch), LC_ALL="C.UTF-8", **self.extra_env)
        # The tools' messages in C, as the tests read them; the desktop's settings the session's.
        for inherited in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                          "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "GTK_THEME", "LANGUAGE",
                          "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            if inherited not in self.extra_env:
                self.env.pop(inherited, None)
        _open_sessions.append(self)
        # The first key xdotool sends comes from another keyboard than the server's own, so the
        # server announces a new keymap; a window manager then drops and retakes its key
        # bindings, and a shortcut typed meanwhile (Alt+F4) goes to the focused window instead.
        # One key on the bare server, before any client listens, makes that switch for good.
        self.tool("xdotool", "key", "shift", check=True)
        if self.monitors:
            self.split_into_monitors()
        if self.window_manager:
            env = dict(self.env, **WINDOW_MANAGER_ENV.get(self.window_manager, {}))
            if self.window_manager in WINDOW_MANAGER_BUS:
                env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus()
            if self.window_manager == "kwin_x11":
                self.start_global_shortcuts(env)
            self.window_manager_log = self.scratch / "window-manager.txt"
            with open(self.window_manager_log, "w") as log:
                self.window_manager_process = subprocess.Popen(
                    WINDOW_MANAGERS[self.window_manager], env=env, stdout=log, stderr=log)
            self.processes.append(self.window_manager_process)
            self.wait_for_window_manager()

    def start_global_shortcuts(self, env):
        """KWin takes its shortcuts (Alt+F4 among them) from the global shortcuts daemon on the
        session bus. Plasma 5's is started by the bus when KWin asks for it; Plasma 6's,
        kglobalacceld, has no D-Bus activation, so it is started here before KWin and waited
        for until it holds its name on the bus."""
        if kwin_x11_major(self.env) < 6:
            return
        daemon = shutil.which("kglobalacceld") or next(
            iter(sorted(Path("/usr/lib").glob("*/libexec/kglobalacceld"))), None)
        if daemon is None:
            raise AssertionError("KWin 6 takes its shortcuts (Alt+F4) from kglobalacceld,"
                                 " which is not installed (Debian's package kglobalacceld)")
        self.processes.append(subprocess.Popen([str(daemon)], env=env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        wait_until(lambda: bus_has_owner(env, GLOBAL_SHORTCUTS), 30,
                   f"kglobalacceld to own {GLOBAL_SHORTCUTS} on the session bus", interval=0.1)

    def split_into_monitors(self):
        """RandR monitors over the one screen, before any client reads them. The first takes
        the screen's output, so that no monitor of the whole screen is left beside them."""
        for number, (name, width, height, x, y) in enumerate(self.monitors):
            # About 96 dpi: millimetres as a monitor of that size would have them.
            geometry = f"{width}/{width * 254 // 960}x{height}/{height * 254 // 960}+{x}+{y}"
            self.tool("xrandr", "--setmonitor", f"*{name}" if number == 0 else name, geometry,
                      "screen" if number == 0 else "none", check=True)
        listed = self.tool("xrandr", "--listmonitors", check=True)
        if f"Monitors: {len(self.monitors)}" not in listed:
            raise AssertionError(f"the X server did not take the monitors: {listed}")

    def start_bus(self):
        """A session bus of the session's own, ended with it; yields its address."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        self.processes.append(bus)
        address = bus.stdout.readline().strip()
        bus.stdout.close()
        if not address:
            raise AssertionError(f"dbus-daemon gave no address (status {bus.poll()})")
        return address

    def client_list(self):
        """The windows the window manager manages, from its _NET_CLIENT_LIST."""
        listed = self.property("root", "_NET_CLIENT_LIST")
        return [int(wid, 16) for wid in re.findall(r"0x[0-9a-f]+", listed)]

    def wait_for_window_manager(self, timeout=90):
        """Waits until the window manager manages windows: a probe window appears in its client
        list. The window managers announce themselves (_NET_SUPPORTING_WM_CHECK) before that,
        and openbox drops for good a window mapped while it still reads its menus; so a probe
        that goes unmanaged for a while is started anew."""
        deadline = time.monotonic() + timeout
        patience = 0.5
        while True:
            probe = subprocess.Popen(["xmessage", "-name", PROBE, "-title", PROBE, PROBE],
                                     env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                until = min(time.monotonic() + patience, deadline)
                while time.monotonic() < until:
                    probes = set(self.search("--name", f"^{PROBE}$")) & set(self.client_list())
                    if probes:
                        probe.terminate()
                        probe.wait(5)
                        wait_until(lambda: not probes & set(self.client_list()), 30,
                                   f"{self.window_manager} to let its probe window go")
                        return
                    time.sleep(0.05)
            finally:
                if probe.poll() is None:
                    probe.kill()
                    probe.wait()
            if time.monotonic() >= deadline:
                raise TimedOut(f"timed out after {timeout} s waiting for {self.window_manager}"
                               f" to manage a window{sessions_state()}")
            patience = min(patience * 2, 4)

    def __exit__(self, *exc):
        if self in _open_sessions:
            _open_sessions.remove(self)
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)
        return False

    def describe(self):
        """How things stand: the program's state and what it printed, the focus, and the files
        the whole screen and the window stack are saved in."""
        lines = [f"-- session on display {self.display}"
                 f" ({self.window_manager or 'no window manager'})"]
        lines.extend(self.save_evidence())
        lines.append(f"focus: {self.unless_unknown(self.describe_focus)}")
        if self.window_manager_process is not None:
            lines.extend(self.describe_window_manager())
        if self.program is None:
            lines.append("program: not started")
        else:
            status = self.program.poll()
            lines.append(f"program (pid {self.program.pid}): "
                         + ("still running" if status is None else f"ended with status {status}"))
            if status is None:
                lines.append(f"program's threads: {describe_threads(self.program.pid)}")
            lines.append(f"program's windows: {self.unless_unknown(self.describe_windows)}")
            try:
                printed = self.program_stderr()
            except OSError as error:
                printed = f"(unreadable: {error})"
            lines.append("program's standard error:" + (f"\n{printed.rstrip()}" if printed.strip()
                                                         else " (nothing)"))
        return "\n".join(lines)

    def describe_window_manager(self):
        status = self.window_manager_process.poll()
        lines = [f"{self.window_manager} (pid {self.window_manager_process.pid}): "
                 + ("still running" if status is None else f"ended with status {status}")]
        if status is None:
            lines.append(f"{self.window_manager}'s threads:"
                         f" {describe_threads(self.window_manager_process.pid)}")
        try:
            printed = self.window_manager_log.read_text(errors="replace")[-2000:]
        except OSError as error:
            printed = f"(unreadable: {error})"
        lines.append(f"{self.window_manager}'s output:"
                     + (f"\n{printed.rstrip()}" if printed.strip() else " (nothing)"))
        return lines

    @staticmethod
    def unless_unknown(describe):
        try:
            return describe()
        except (OSError, AssertionError) as error:
            return f"unknown ({error})"

    def save_evidence(self):
        """Saves the whole screen (a nested compositor's too: it fills the X screen) and the
        window stack as they are now; yields lines naming the files."""
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        stem = SCREENSHOTS / (f"timed-out-{os.getpid()}-{next(_evidence_numbers)}"
                              f"-display-{self.display.lstrip(':')}")
        lines = []
        try:
            self.screenshot("evidence").save(f"{stem}.png")
            lines.append(f"the whole screen: {stem}.png")
        except OSError as error:
            lines.append(f"the whole screen: not saved ({error})")
        try:
            Path(f"{stem}-windows.txt").write_text(self.window_stack())
            lines.append(f"the window stack: {stem}-windows.txt")
        except (OSError, AssertionError) as error:
            lines.append(f"the window stack: not saved ({error})")
        return lines

    def window_stack(self):
        """The window manager's stacking order (bottom first) and the X server's window tree."""
        return (self.property("root", "_NET_CLIENT_LIST_STACKING") + "\n\n"
                + self.tool("xwininfo", "-root", "-tree"))

    def describe_focus(self):
        wid = self.focused_window()
        if wid is None:
            return "no window"
        name = self.tool("xdotool", "getwindowname", str(wid)).strip()
        return f"window {wid:#x} {name!r}"

    def describe_windows(self):
        """The program's X windows: id, title and whether each is on the screen."""
        described = []
        for wid in self.search("--pid", str(self.program.pid)):
            name = self.tool("xdotool", "getwindowname", str(wid)).strip()
            state = "viewable" if "IsViewable" in self.tool("xwininfo", "-id", str(wid)) \
                else "not viewable"
            described.append(f"{wid:#x} {name!r} {state}")
        return ", ".join(described) or "none"

    def focused_window(self):
        """The window that has the keyboard focus (the X server's answer), or None."""
        out = self.tool("xdotool", "getwindowfocus", "-f").strip()
        return int(out) if out.isdigit() and int(out) > 1 else None

    def wait_for_focus(self, wid, timeout=30):
        """Waits until the window has the keyboard focus, as it must before keys are sent."""
        wait_until(lambda: self.focused_window() == wid, timeout,
                   f"window {wid:#x} to have the focus", interval=0.1)

    def tool(self, *command, check=True):
        """A tool run on the session's display: its standard output; a failure if it fails."""
        del check  # always: a failed tool's empty output says nothing
        return run_tool(command, self.env)

    def search(self, *criteria):
        """The windows xdotool's search finds (it ends with status 1 when it finds none)."""
        found = run_tool(["xdotool", "search", *criteria], self.env, ok_codes=(0, 1))
        return [int(wid) for wid in found.split()]

    def work_area(self):
        """(left, top, width, height) of the desktop less the window manager's panels: its
        _NET_WORKAREA, or the whole screen where it sets none (KWin)."""
        workarea = self.property("root", "_NET_WORKAREA").partition("=")[2]
        if not workarea:
            return 0, 0, self.width, self.height
        return tuple(int(v) for v in workarea.split(",")[:4])

    def program_env(self):
        """The environment the program starts in."""
        return self.env

    def start(self, binary, env=None, arguments=()):
        self.stderr_path = self.scratch / f"program-stderr-{len(self.processes)}.txt"
        env = dict(self.program_env(), **(env or {}))
        if PRELOAD:
            # Into the program alone, ahead of ASan's runtime, which allows it; allocations
            # traced through fontconfig (no frame pointers) to the names lsan.supp gives.
            env.update(LD_PRELOAD=PRELOAD, ASAN_OPTIONS=":".join(filter(None, [
                env.get("ASAN_OPTIONS"), "verify_asan_link_order=0", "fast_unwind_on_malloc=0"])))
        with open(self.stderr_path, "w") as stderr:
            process = subprocess.Popen([str(binary), *arguments], env=env,
                                       stdout=subprocess.DEVNULL, stderr=stderr)
        self.processes.append(process)
        self.program = process
        return process

    def program_stderr(self):
        return self.stderr_path.read_text()

    def find_window(self, title=WINDOW_TITLE, timeout=30):
        """The id of the mapped window with this title."""
        def mapped():
            for wid in self.search("--onlyvisible", "--name", f"^{title}$"):
                return wid
            return None
        return wait_until(mapped, timeout, f"a window titled {title!r}")

    def geometry(self, wid):
        """(x, y, width, height) of the window's client area on the screen."""
        info = self.tool("xwininfo", "-id", str(wid))
        fields = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                fields[key.strip()] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def property(self, wid, name):
        """A property of the window, or of the root window for wid "root", as xprop shows it."""
        where = ["-root"] if wid == "root" else ["-id", str(wid)]
        return self.tool("xprop", *where, name).strip()

    def frame_of(self, wid):
        """The window manager's frame around the window: its parent below the root."""
        tree = self.tool("xwininfo", "-tree", "-id", str(wid))
        for line in tree.splitlines():
            if line.strip().startswith("Parent window id:"):
                return int(line.split(":")[1].split()[0], 16)
        return None

    def frame_extents(self, wid):
        """(left, right, top, bottom): how far the window manager's frame reaches beyond the
        client area. From _NET_FRAME_EXTENTS, or where a window manager sets none on a window it
        draws no frame around (KWin), from the frame it put the window in, the top-most window
        below the root."""
        extents = self.property(wid, "_NET_FRAME_EXTENTS").partition("=")[2]
        if extents:
            return tuple(int(v) for v in extents.split(","))
        outer = wid
        root = int(self.tool("xwininfo", "-root", check=True).split("Window id:")[1].split()[0],
                   16)
        while (parent := self.frame_of(outer)) not in (None, root):
            outer = parent
        x, y, width, height = self.geometry(wid)
        fx, fy, fwidth, fheight = self.geometry(outer)
        return x - fx, fx + fwidth - x - width, y - fy, fy + fheight - y - height

    def wait_painted(self, wid, timeout=30):
        """Waits until the window shows its first frame: until then it is one flat colour."""
        def painted():
            x, y, width, height = self.geometry(wid)
            client = self.screenshot("first-frame").crop((x, y, x + width, y + height))
            return client.getextrema() != tuple((low, low) for low, _ in client.getextrema())
        wait_until(painted, timeout, f"window {self.window_name(wid)} to show its first frame",
                   interval=0.1)

    def window_name(self, wid):
        return f"{wid:#x}"

    def wait_settled(self, interval=0.05):
        """Waits until two screenshots in a row, `interval` seconds apart, are the same."""
        last = [self.screenshot("settle")]

        def settled():
            now = self.screenshot("settle")
            same = not differs(now, last[0])
            last[0] = now
            return same
        wait_until(settled, 30, "the screen to settle", interval=interval)

    def screenshot(self, name):
        """The whole screen as the X server shows it; name says what it is taken for."""
        del name  # read straight from the server (ImageMagick's import takes ~2 s under mutter)
        if self.depth not in (24, 32):
            return grab_screen(self.display)
        return ImageGrab.grab(xdisplay=self.display).convert("RGB")

    def drag(self, wid, grab, target, tolerance=12):
        """Drags the window by a left press at grab to target as a hand does: past the drag
        distance it stays (a pixel to and fro) until the window follows, since the window
        manager moves the window from where the pointer is when the program asks it to; then it
        goes on to target and lets go once the window is there, moved by the pointer's way.
        Yields the window's geometry where it was let go."""
        start = self.geometry(wid)
        way = (target[0] - grab[0], target[1] - grab[1])
        self.tool("xdotool", "mousemove", *map(str, grab), "mousedown", "1")
        first = (grab[0] + (10 if way[0] >= 0 else -10), grab[1] + (5 if way[1] >= 0 else -5))
        nudge = itertools.cycle((1, 0))

        def follows():
            self.tool("xdotool", "mousemove", str(first[0] - next(nudge)), str(first[1]))
            return self.geometry(wid)[:2] != start[:2]
        wait_until(follows, 30, f"window {wid:#x} to follow the pointer", interval=0.1)
        self.tool("xdotool", "mousemove", *map(str, target))

        def there():
            x, y = self.geometry(wid)[:2]
            return (abs(x - start[0] - way[0]) <= tolerance
                    and abs(y - start[1] - way[1]) <= tolerance)
        wait_until(there, 30, f"window {wid:#x} to be where the drag takes it", interval=0.1)
        self.tool("xdotool", "mouseup", "1")
        return self.geometry(wid)

    def click(self, x, y, button=1):
        self.tool("xdotool", "mousemove", str(x), str(y), "click", str(button), check=True)

    def key(self, *keys):
        self.tool("xdotool", "key", "--clearmodifiers", *keys, check=True)


def differs(a, b):
    return ImageChops.difference(a, b).getbbox() is not None


def looks_still(picture):
    """Whether what picture() shows is the same in two looks LOOK_INTERVAL apart, as it is not
    while a pass runs."""
    first = picture()
    time.sleep(LOOK_INTERVAL)
    return not differs(picture(), first)


def wait_for_pass_to_start(picture, before, area, timeout=30):
    """Waits until the area of picture() no longer shows what it showed in before."""
    wait_until(lambda: differs(picture().crop(area), before.crop(area)), timeout,
               "the pass to start", interval=0.1)


def wait_for_pass_to_end(picture, timeout=30):
    wait_until(lambda: looks_still(picture), timeout, "the pass to end", interval=0)


def saved_change(before, after):
    """Saves two looks of a window that were to be the same; says where."""
    stem = SCREENSHOTS / f"changed-{os.getpid()}-{next(_evidence_numbers)}"
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    before.save(f"{stem}-before.png")
    after.save(f"{stem}-after.png")
    return f"from {stem}-before.png to {stem}-after.png"


def shot_name(name):
    """A screenshot's file name: under another window manager than openbox, named after it."""
    return name if WINDOW_MANAGER == "openbox" else f"{WINDOW_MANAGER}-{name}"


def save(image, folder, name):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    image.save(folder / f"{shot_name(name)}.png")


class ProgramInXTestCase(unittest.TestCase):
    """Each test runs the program in an X session of its own, its main window found."""

    def setUp(self):
        self.start_program()

    def start_program(self, session_env=None, env=None, before_start=None):
        self.session = XSession(extra_env=session_env).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        if before_start is not None:
            before_start(self.session)
        self.program = self.session.start(BINARY, env=env)
        self.wid = self.session.find_window()
        self.session.wait_painted(self.wid)
        self.origin = self.session.geometry(self.wid)[:2]

    def wait_for_exit(self, timeout=30):
        """The program's exit status once it ends."""
        return wait_for_exit(self.program, timeout)

    def close_by_keyboard(self):
        """Alt+F4 on the main window, sent once the window has the focus."""
        self.session.wait_for_focus(self.wid)
        self.session.key("alt+F4")

    # A pass is told apart on the screen, not by the program's use of the processor (which a
    # loaded machine hides): while it runs, the count in the result line changes every frame.

    def window_picture(self):
        """What the main window shows now."""
        x, y, width, height = self.session.geometry(self.wid)
        return self.session.screenshot("window").crop((x, y, x + width, y + height))

    def start_pass(self, press):
        """Presses START (by calling press) and waits until the window shows the pass."""
        before = self.window_picture()
        press()
        wait_until(lambda: differs(self.window_picture(), before), 30, "the pass to start",
                   interval=0.1)

    def still_changing(self):
        """Whether the window changes between two looks, as it does during a pass."""
        return not looks_still(self.window_picture)

    def wait_for_pass_to_end(self, timeout=25):
        wait_for_pass_to_end(self.window_picture, timeout)

    def assert_stays_still(self, seconds, message, covered=None):
        """Watches the window for a while: no pass may run meanwhile. covered: a box of the
        screen (left, top, right, bottom) over the window that is not watched, as where another
        window lies over it, whose own looks (its title bar lit, or raised late) are no pass."""
        def picture():
            shown = self.window_picture()
            if covered is not None:
                x, y = self.session.geometry(self.wid)[:2]
                shown.paste((0, 0, 0), (covered[0] - x, covered[1] - y,
                                        covered[2] - x, covered[3] - y))
            return shown
        first = picture()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            time.sleep(LOOK_INTERVAL)
            now = picture()
            changed = ImageChops.difference(now, first).getbbox()
            if changed is not None:
                self.fail(f"{message}: the window changed in {changed} (its client area's"
                          f" pixels), {saved_change(first, now)}")
