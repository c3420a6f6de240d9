# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The benchmark on every desktop the tests use, one after another: offscreen, Xvfb with openbox,
weston and mutter (each nested in Xvfb), each display server started as the end-to-end tests
start it. Prints each run's summary line as it comes and one table row per desktop at the end.

usage: desktops.py BENCHMARK [--desktops NAME,...] [benchmark options...]
  --desktops  a comma-separated choice of offscreen, x11, weston, mutter (default: all four)
The scale is the run's QT_SCALE_FACTOR, as for the benchmark itself; its other options go to
each run unchanged."""

import os
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))

from wayland_session import MutterSession, WestonSession  # noqa: E402
from xsession import XSession  # noqa: E402

DESKTOPS = {
    "offscreen": None,
    "x11": XSession,
    "weston": WestonSession,
    "mutter": MutterSession,
}
LABELS = {
    "offscreen": "offscreen",
    "x11": "Xvfb + openbox",
    "weston": "weston (nested in Xvfb)",
    "mutter": "mutter (nested in Xvfb)",
}
SUMMARY = re.compile(r"^pass_over_step_limit=.*$", re.MULTILINE)


def summary_fields(said):
    """The summary line's key=value pairs, or None when the run printed none."""
    found = SUMMARY.findall(said)
    if not found:
        return None
    return dict(pair.split("=", 1) for pair in found[-1].split())


def run_on(desktop, benchmark, arguments):
    """Runs the benchmark on the desktop; what it printed, and its exit status."""
    # The desktop's settings are the session's; the scale and Qt's other settings are the run's.
    passed_on = {name: value for name, value in os.environ.items()
                 if name.startswith("QT_") and name != "QT_QPA_PLATFORM"}
    command = [str(benchmark), *arguments]
    if DESKTOPS[desktop] is None:
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["QT_QPA_PLATFORM"] = "offscreen"
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        return result.stdout + result.stderr, result.returncode
    with DESKTOPS[desktop]() as session:
        env = dict(session.program_env(), **passed_on)
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        return result.stdout + result.stderr, result.returncode


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    benchmark = Path(argv[1]).resolve()
    arguments = argv[2:]
    chosen = list(DESKTOPS)
    if "--desktops" in arguments:
        at = arguments.index("--desktops")
        if at + 1 >= len(arguments):
            print(__doc__, file=sys.stderr)
            return 2
        chosen = arguments[at + 1].split(",")
        del arguments[at:at + 2]
        unknown = [name for name in chosen if name not in DESKTOPS]
        if unknown:
            print(f"unknown desktop {', '.join(unknown)}; choose from {', '.join(DESKTOPS)}",
                  file=sys.stderr)
            return 2
    rows = []
    failed = False
    for desktop in chosen:
        print(f"== {LABELS[desktop]}", flush=True)
        said, status = run_on(desktop, benchmark, arguments)
        fields = summary_fields(said)
        if status != 0 or fields is None:
            print(f"the benchmark on {LABELS[desktop]} ended with status {status}"
                  f" and no summary:\n{said}", file=sys.stderr, flush=True)
            failed = True
            continue
        print(SUMMARY.findall(said)[-1], flush=True)
        rows.append((desktop, fields))
    scale = os.environ.get("QT_SCALE_FACTOR", "1")
    print(f"\nat QT_SCALE_FACTOR={scale}:")
    header = ("desktop", "pass / step limit", "fps", "paint cost, direct (%)",
              "paint cost, paired (%)", "noisy")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for desktop, fields in rows:
        print(f"| {LABELS[desktop]} | {fields['pass_over_step_limit']} | {fields['fps']} | "
              f"{fields['paint_cost_pct']} | {fields['paint_cost_paired_pct']} | "
              f"{fields['noisy']} |")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
