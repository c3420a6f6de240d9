# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The desktop's accessibility bus for end-to-end tests: a session D-Bus, the AT-SPI bus, and
reading what a screen reader would read, each read in a fresh process of its own."""

import json
import os
import re
import subprocess
import time
from pathlib import Path

from xsession import ToolFailed, run_tool, wait_until

# The result line once a pass has ended.
SCORE = r"\d+杯たべたよ☆"
ACCESSIBLE_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
# The names a role goes by: at-spi2-core 2.56 names a push button's role "button", older ones
# "push button".
_ROLE_NAMES = {"push button": ("push button", "button")}


def role_names(role):
    """Every name AT-SPI gives this role, on any release."""
    return _ROLE_NAMES.get(role, (role,))

_TREE = r"""
import json, pyatspi
def walk(node, depth, out):
    out.append({"depth": depth, "role": node.getRoleName(), "name": node.name,
                "states": [pyatspi.stateToString(s) for s in node.getState().getStates()]})
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:  # gone meanwhile: a window that closes as it is read
            walk(child, depth + 1, out)
desktop = pyatspi.Registry.getDesktop(0)
out = []
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name == APP:
        walk(app, 0, out)
print(json.dumps(out))
"""

_LISTEN = r"""
import json, sys, pyatspi
from gi.repository import GLib
seen = []
def on_event(event):
    try:
        app = event.source.getApplication().name
    except Exception:
        return
    if app != APP:
        return
    seen.append({"type": str(event.type), "role": event.source.getRoleName(),
                 "name": event.source.name})
    if str(event.source.name).endswith(SUFFIX):
        pyatspi.Registry.stop()
pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                       "object:text-changed", "object:visible-data-changed")
print("listening", flush=True)
GLib.timeout_add_seconds(TIMEOUT, lambda: pyatspi.Registry.stop())
pyatspi.Registry.start()
print(json.dumps(seen), flush=True)
"""


class AccessibilityBus:
    """A session bus and the AT-SPI bus inside an XSession."""

    def __init__(self, session):
        self.session = session

    def __enter__(self):
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=self.session.env,
                             capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            key, _, value = line.partition("=")
            value = value.rstrip(";").strip("'")
            if key == "DBUS_SESSION_BUS_ADDRESS":
                self.session.env[key] = value
            elif key == "DBUS_SESSION_BUS_PID":
                self.dbus_pid = int(value)
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            env=self.session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self._bus_answers, 10, "the accessibility bus to start", interval=0.2)
        return self

    def _bus_answers(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.session.env, capture_output=True, text=True)
        return result.returncode == 0

    def __exit__(self, *exc):
        self.launcher.terminate()
        self.launcher.wait(5)
        os.kill(self.dbus_pid, 15)
        return False

    def _script(self, body, **names):
        prelude = "".join(f"{key} = {value!r}\n" for key, value in names.items())
        return ["/usr/bin/python3", "-c", prelude + body]

    def tree(self, app):
        """Every accessible object of the application: depth, role, name and states."""
        return json.loads(run_tool(self._script(_TREE, APP=app), self.session.env))

    def find(self, app, role, name=None, timeout=10):
        """Waits until the application shows an object of this role (and name)."""
        def found():
            for node in self.tree(app):
                if node["role"] in role_names(role) and (name is None or node["name"] == name):
                    return node
            return None
        return wait_until(found, timeout, f"a {role} named {name!r} in {app}", interval=0.2)

    def wait_for_score(self, app, timeout=30):
        """Waits until the result line reads as it does once a pass has ended, the count and
        its closing words, as a screen reader reads it; yields the text. (While the pass runs
        it reads the count alone, and the program may leave a read unanswered.)"""
        def score():
            for node in self.tree(app):
                if node["role"] == "label" and re.fullmatch(SCORE, node["name"] or ""):
                    return node["name"]
            return None
        return wait_until(score, timeout, f"the result line of {app} to read a pass's score",
                          interval=0.2)

    def listen(self, app, suffix, timeout):
        """Starts recording the application's name and text changes until one ends with
        suffix; call .result() on what this returns for the events."""
        return _started(self, "listener", _LISTEN, timeout, APP=app, SUFFIX=suffix,
                        TIMEOUT=timeout)


class ReadOut:
    """For a ProgramInXTestCase: the program started with the accessibility bus up and its
    accessibility on, as for a screen reader; self.bus reads what it tells."""

    APP = "nupera-bench"

    def setUp(self):
        self.start_program(env=ACCESSIBLE_ENV, before_start=self.start_bus)

    def start_bus(self, session):
        self.bus = AccessibilityBus(session).__enter__()
        self.addCleanup(self.bus.__exit__, None, None, None)

    def result_line(self):
        """The result line's text, as a screen reader reads it."""
        return next(node["name"] for node in self.bus.tree(self.APP) if node["role"] == "label")


# Every name, description and text change of the application's objects, with the time it came
# in (seconds since the epoch), until the label has read STOP_LABEL and a push button STOP_BUTTON.
_RECORD = r"""
import json, time, pyatspi
from gi.repository import GLib
seen = []
done = {"label": False, "push button": False}
def on_event(event):
    try:
        app = event.source.getApplication().name
        role = event.source.getRoleName()
        # The events carry no text from this toolkit: the object is asked.
        if str(event.type).endswith("accessible-description"):
            value = event.source.description
        else:
            value = event.source.name
    except Exception:
        return
    if app != APP:
        return
    seen.append({"time": time.time(), "type": str(event.type), "role": role, "value": value})
    if role == "label" and value is not None and value.endswith(STOP_LABEL):
        done["label"] = True
    if role in ("push button", "button") and value == STOP_BUTTON:
        done["push button"] = True
    if all(done.values()):
        pyatspi.Registry.stop()
pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                       "object:property-change:accessible-description",
                                       "object:text-changed")
print("listening", flush=True)
GLib.timeout_add_seconds(TIMEOUT, lambda: pyatspi.Registry.stop())
pyatspi.Registry.start()
print(json.dumps(seen), flush=True)
"""


def record(bus, app, stop_label, stop_button, timeout):
    """Starts recording the application's name, description and text changes (see _RECORD);
    call .result() on what this returns for them."""
    return _started(bus, "recorder", _RECORD, timeout, APP=app, STOP_LABEL=stop_label,
                    STOP_BUTTON=stop_button, TIMEOUT=timeout)


def _started(bus, what, script, timeout, **values):
    """Starts an AT-SPI event script on the bus and waits until it listens; .result() on what
    this returns waits for its end and yields the events it printed."""
    process = subprocess.Popen(bus._script(script, **values), env=bus.session.env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if process.stdout.readline().strip() != "listening":
        process.kill()
        raise ToolFailed(f"the AT-SPI {what} did not start: {process.communicate()[1]}")

    class Started:
        def result(self):
            out, err = process.communicate(timeout=timeout + 10)
            if process.returncode != 0:
                raise ToolFailed(f"the AT-SPI {what} exited with status"
                                 f" {process.returncode}: {err.strip()}")
            return json.loads(out)
    return Started()


# A line of Orca's debug log that it spoke: its time of day and the words.
_SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'"
                     r" ?(?:\{[^{}]*\})?(?: voice=\S+)?$", re.MULTILINE)


# How long a test waits for its turn with Orca, while other suites' Orcas run.
ORCA_TURN_SECONDS = 180


class OrcaNotItsTurn(AssertionError):
    """Orca ended at its start as another Orca of this user runs."""


def other_orcas():
    """The processes named orca of this user on the machine, as Orca itself looks for them."""
    found = []
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            if (entry.stat().st_uid == os.getuid()
                    and (Path(entry.path) / "comm").read_text().strip() == "orca"):
                found.append(int(entry.name))
        except OSError:  # ended meanwhile
            continue
    return found


class ScreenReader:
    """Orca in an XSession with an AccessibilityBus, with a home and runtime folder of its own;
    what it speaks is read from its debug log. Orca writes the log through a buffer: what it has
    spoken shows once more has followed, so a wait for speech keeps Orca writing (a Shift
    press, which it logs at length and which the focused window takes for nothing)."""

    def __init__(self, session):
        self.session = session
        self.home = session.scratch / "orca-home"
        self.log = self.home / "orca-debug.log"

    def __enter__(self):
        runtime = self.home / "runtime"
        runtime.mkdir(parents=True, mode=0o700)
        env = dict(self.session.env, HOME=str(self.home), XDG_RUNTIME_DIR=str(runtime),
                   XDG_CONFIG_HOME=str(self.home / "config"),
                   XDG_DATA_HOME=str(self.home / "data"), XDG_CACHE_HOME=str(self.home / "cache"))
        # Orca refuses to start while another Orca of this user runs anywhere on the machine
        # (another suite's, in a chroot say). Not --replace: that kills every Orca of this user,
        # a person's own screen reader too. It waits its turn instead.
        deadline = time.monotonic() + ORCA_TURN_SECONDS
        while True:
            wait_until(lambda: not other_orcas(), max(deadline - time.monotonic(), 0),
                       f"another Orca of this user to end (processes {other_orcas()})",
                       interval=0.5)
            self.stderr = open(self.home / "orca-stderr.txt", "w")
            self.process = subprocess.Popen(
                ["orca", "--debug", f"--debug-file={self.log}"], env=env,
                stdout=self.stderr, stderr=self.stderr)
            try:
                # Its listeners are registered early at its start, and much is logged after them.
                wait_until(self._listening, 60, "Orca to listen for windows", interval=0.2)
                return self
            except OrcaNotItsTurn:
                # Another started between the look and this start: the two both wait again.
                self.__exit__(None, None, None)
                if time.monotonic() > deadline:
                    raise
            except BaseException:
                self.__exit__(None, None, None)
                raise

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.stderr.close()
        return False

    def _listening(self):
        if self.process.poll() is not None:
            said = (self.home / 'orca-stderr.txt').read_text()[-2000:]
            kind = OrcaNotItsTurn if "Another screen reader" in said else AssertionError
            raise kind(f"Orca ended with status {self.process.returncode}: {said}")
        try:
            return "registering listener for: window:activate" in self.log.read_text(
                errors="replace")
        except FileNotFoundError:
            return False

    def spoken(self):
        """What Orca has spoken so far, as far as its log shows: (seconds of the day, words)."""
        try:
            text = self.log.read_text(errors="replace")
        except FileNotFoundError:
            return []
        return [(int(h) * 3600 + int(m) * 60 + float(s), words)
                for h, m, s, words in _SPOKEN.findall(text)]

    def wait_for_speech(self, condition, timeout, what):
        """Waits until condition(what Orca has spoken) holds; yields its value."""
        def holds():
            self._listening()  # Orca still runs
            found = condition(self.spoken())
            if not found:
                self.session.tool("xdotool", "key", "shift", check=True)
            return found
        try:
            return wait_until(holds, timeout, what, interval=0.2)
        except AssertionError as failure:
            try:
                tail = self.log.read_text(errors="replace")[-3000:]
            except FileNotFoundError:
                tail = "(no log)"
            raise AssertionError(f"{failure}; Orca spoke {self.spoken()[-15:]}; the end of its"
                                 f" log: {tail}") from None
