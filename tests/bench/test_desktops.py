# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The benchmark on every desktop: which desktops and scales a command line asks for, and a row
per desktop and scale, each from a run at its own scale (a stand-in benchmark, offscreen, that
says in its summary which scale and platform it was given)."""

import contextlib
import io
import os
import sys
import tempfile
import unittest
import unittest.mock
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))

import desktops  # noqa: E402

# Its summary's fields say what it was given: the platform, the scale and its options.
STAND_IN = """#!/usr/bin/python3
import os, sys
given = {"pass_over_step_limit": os.environ.get("QT_QPA_PLATFORM", "none"),
         "fps": os.environ.get("QT_SCALE_FACTOR", "none"),
         "paint_cost_pct": "_".join(sys.argv[1:]) or "none",
         "paint_cost_between_pct": "0.05", "paint_cost_paired_pct": "0.25", "noisy": "0"}
print("repeat 1: ...")
print(" ".join(f"{key}={value}" for key, value in given.items()))
"""


class Parsing(unittest.TestCase):
    def test_desktops_scales_and_the_rest(self):
        cases = [
            ([], (list(desktops.DESKTOPS), ["1", "2"], [])),
            (["--desktops", "x11,weston", "--repeats", "3"], (["x11", "weston"], ["1", "2"],
                                                                ["--repeats", "3"])),
            (["--pass-seconds", "1", "--scales", "2"], (list(desktops.DESKTOPS), ["2"],
                                                         ["--pass-seconds", "1"])),
            (["--scales", "1.5,1", "--desktops", "mutter"], (["mutter"], ["1.5", "1"], [])),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(desktops.parse(arguments), expected)

    def test_wrong_lists_are_refused(self):
        for arguments in (["--scales"], ["--scales", "0"], ["--scales", "1,,2"],
                          ["--scales", "two"], ["--scales", "--repeats", "3"],
                          ["--desktops", "x12"], ["--desktops", ""], ["--desktops"]):
            with self.subTest(arguments=arguments), self.assertRaises(desktops.Usage):
                desktops.parse(arguments)


class Rows(unittest.TestCase):
    def test_a_row_per_desktop_and_scale_each_run_at_its_scale(self):
        with tempfile.TemporaryDirectory() as folder:
            stand_in = Path(folder) / "benchmark"
            stand_in.write_text(STAND_IN)
            stand_in.chmod(0o755)
            printed = io.StringIO()
            environment = dict(os.environ, QT_SCALE_FACTOR="3")
            with unittest.mock.patch.dict(os.environ, environment, clear=True), \
                    contextlib.redirect_stdout(printed):
                status = desktops.main(["desktops.py", str(stand_in), "--desktops", "offscreen",
                                        "--scales", "1,2", "--repeats", "2"])
        self.assertEqual(status, 0, printed.getvalue())
        rows = [line for line in printed.getvalue().splitlines()
                if line.startswith("| offscreen")]
        self.assertEqual(rows, [
            "| offscreen | 1x | offscreen | 1 | --repeats_2 | 0.05 | 0.25 | 0 |",
            "| offscreen | 2x | offscreen | 2 | --repeats_2 | 0.05 | 0.25 | 0 |",
        ])


if __name__ == "__main__":
    unittest.main()
