# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""Runs a Python test module's tests and ends with one line that sums them up."""

import sys
import unittest


def run_and_sum_up(label):
    result = unittest.main(exit=False, argv=sys.argv, verbosity=2).result
    print(f"{label} tests: {result.testsRun} run, {len(result.failures)} failed, "
          f"{len(result.errors)} errors")
    # A test that could not run its check has checked nothing: that fails the run.
    for test, reason in result.skipped:
        print(f"not run, which fails the run: {test.id()}: {reason}")
    return 0 if result.wasSuccessful() and not result.skipped else 1
