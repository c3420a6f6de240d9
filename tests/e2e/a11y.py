# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The desktop's accessibility bus for end-to-end tests: a session D-Bus, the AT-SPI bus, and
reading what a screen reader would read, each read in a fresh process of its own."""

import json
import os
import re
import subprocess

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
        process = subprocess.Popen(self._script(_LISTEN, APP=app, SUFFIX=suffix, TIMEOUT=timeout),
                                   env=self.session.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        if process.stdout.readline().strip() != "listening":
            process.kill()
            raise ToolFailed(f"the AT-SPI listener did not start: {process.communicate()[1]}")

        class Listening:
            def result(self_inner):
                out, err = process.communicate(timeout=timeout + 10)
                if process.returncode != 0:
                    raise ToolFailed(f"the AT-SPI listener exited with status"
                                     f" {process.returncode}: {err.strip()}")
                return json.loads(out)
        return Listening()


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
