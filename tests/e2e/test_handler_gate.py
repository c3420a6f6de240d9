# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""One handler at a time, from outside: a screen reader's Press on the button during a pass,
which reaches the program over the accessibility bus rather than as input."""

import json
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from a11y import ReadOut, role_names  # noqa: E402
from xsession import ProgramInXTestCase, run_tool  # noqa: E402

APP = "nupera-bench"

# Runs an accessible object's action by name, as a screen reader does; prints what the
# program answered.
_PRESS = r"""
import json, pyatspi
def find(node):
    if node.getRoleName() in ROLES and node.name == NAME:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i))
        if found is not None:
            return found
    return None
desktop = pyatspi.Registry.getDesktop(0)
done = None
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name == APP:
        target = find(app)
        if target is not None:
            actions = target.queryAction()
            names = [actions.getName(n) for n in range(actions.nActions)]
            if ACTION in names:
                done = bool(actions.doAction(names.index(ACTION)))
print(json.dumps(done))
"""


class ScreenReaderPressDuringAPassTest(ReadOut, ProgramInXTestCase):
    def press(self, role, name):
        prelude = (f"APP = {APP!r}\nROLES = {role_names(role)!r}\nNAME = {name!r}\n"
                   "ACTION = 'Press'\n")
        return json.loads(run_tool(["/usr/bin/python3", "-c", prelude + _PRESS], self.session.env))

    def test_a_press_during_a_pass_leaves_one_pass_with_its_score(self):
        self.bus.find(APP, "push button", "START")
        listening = self.bus.listen(APP, "杯たべたよ☆", timeout=40)
        x, y = self.origin
        began = time.monotonic()
        self.start_pass(lambda: self.session.click(x + 112, y + 240))
        time.sleep(max(0.0, began + 3 - time.monotonic()))  # three seconds into the pass
        self.assertTrue(self.press("push button", "☆食事中☆"),
                        "the program did not take the screen reader's Press")

        self.wait_for_pass_to_end()
        lasted = time.monotonic() - began
        # What a screen reader heard of the result line: one count that only grew. A second
        # pass would have counted afresh from 0.
        counts = [int(event["name"]) for event in listening.result()
                  if event["role"] == "label" and (event["name"] or "").isdigit()]
        self.assertGreater(len(counts), 10, "the count was not heard during the pass")
        drops = [(a, b) for a, b in zip(counts, counts[1:]) if b < a]
        self.assertEqual(drops, [], "the count started afresh during the pass")
        # A pass lasts 9 to 10 s; a second pass run inside it would stretch it to 12 s or more.
        # Telling the end on the screen adds up to about a second.
        self.assertGreaterEqual(lasted, 8.5)
        self.assertLessEqual(lasted, 12.5, f"the pass lasted {lasted:.1f} s")
        self.bus.find(APP, "push button", "ＳＴＡＲＴ")
        self.assertRegex(self.result_line(), r"^\d+杯たべたよ☆$")
        self.assert_stays_still(1.5, "a second pass started")
        self.assertIsNone(self.program.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
