# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The benchmark on every desktop the tests use, one after another: offscreen, Xvfb with openbox,
weston and mutter (each nested in Xvfb), each display server started as the end-to-end tests
start it, and on each at every scale asked for. Prints each run's summary line as it comes and
one table row per desktop and scale at the end.

usage: desktops.py BENCHMARK [--desktops NAME,...] [--scales N,...] [benchmark options...]
  --desktops  a comma-separated choice of offscreen, x11, weston, mutter (default: all four)
  --scales    the QT_SCALE_FACTOR of each run, comma-separated (default: 1,2)
The benchmark's other options go to each run unchanged."""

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


def run_on(desktop, scale, benchmark, arguments):
    """Runs the benchmark on the desktop at the scale; what it printed, and its exit status."""
    # The desktop's settings are the session's; Qt's other settings are the run's.
    passed_on = {name: value for name, value in os.environ.items()
                 if name.startswith("QT_") and name != "QT_QPA_PLATFORM"}
    passed_on["QT_SCALE_FACTOR"] = scale
    command = [str(benchmark), *arguments]
    if DESKTOPS[desktop] is None:
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(passed_on, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        return result.stdout + result.stderr, result.returncode
    with DESKTOPS[desktop]() as session:
        env = dict(session.program_env(), **passed_on)
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        return result.stdout + result.stderr, result.returncode


class Usage(Exception):
    pass


def take_list(arguments, option, default, known=None):
    """The comma-separated values after `option`, taken out of `arguments`, or `default`."""
    if option not in arguments:
        return default
    at = arguments.index(option)
    if at + 1 >= len(arguments) or not arguments[at + 1] or arguments[at + 1].startswith("--"):
        raise Usage(f"{option} wants a comma-separated list")
    values = arguments[at + 1].split(",")
    del arguments[at:at + 2]
    unknown = [value for value in values if known is not None and value not in known]
    if unknown or "" in values:
        raise Usage(f"unknown {option[2:]} {', '.join(unknown) or '(empty)'}"
                    + (f"; choose from {', '.join(known)}" if known else ""))
    return values


def parse(arguments):
    """The desktops, the scales and the benchmark's own options, in the order given."""
    arguments = list(arguments)
    desktops = take_list(arguments, "--desktops", list(DESKTOPS), DESKTOPS)
    scales = take_list(arguments, "--scales", ["1", "2"])
    for scale in scales:
        try:
            if not float(scale) > 0:
                raise ValueError
        except ValueError:
            raise Usage(f"a scale is a number above 0, not {scale}") from None
    return desktops, scales, arguments


def table(rows):
    """One line of a Markdown table a row: (desktop, scale, summary fields)."""
    header = ("desktop", "scale", "pass / step limit", "fps", "paint cost, direct (%)",
              "of it between frames (%)", "paint cost, paired (%)", "noisy")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for desktop, scale, fields in rows:
        lines.append(f"| {LABELS[desktop]} | {scale}x | {fields['pass_over_step_limit']} | "
                     f"{fields['fps']} | {fields['paint_cost_pct']} | "
                     f"{fields['paint_cost_between_pct']} | "
                     f"{fields['paint_cost_paired_pct']} | {fields['noisy']} |")
    return "\n".join(lines)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    benchmark = Path(argv[1]).resolve()
    try:
        desktops, scales, arguments = parse(argv[2:])
    except Usage as wrong:
        print(f"{wrong}\n{__doc__}", file=sys.stderr)
        return 2
    rows = []
    failed = False
    for desktop in desktops:
        for scale in scales:
            print(f"== {LABELS[desktop]} at {scale}x", flush=True)
            said, status = run_on(desktop, scale, benchmark, arguments)
            fields = summary_fields(said)
            if status != 0 or fields is None:
                print(f"the benchmark on {LABELS[desktop]} at {scale}x ended with status"
                      f" {status} and no summary:\n{said}", file=sys.stderr, flush=True)
                failed = True
                continue
            print(SUMMARY.findall(said)[-1], flush=True)
            rows.append((desktop, scale, fields))
    print()
    print(table(rows))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
