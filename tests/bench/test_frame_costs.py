# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The benchmark's frame-cost tracing reads a scheduler trace as perf prints it: each case is a
small scripted trace of one painted and one unpainted pass, and what it must add up to."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))

import frame_costs  # noqa: E402

GROUP = "nupera_1"
PROGRAM, PASS_THREAD, READER = 100, 100, 101
# A software-rendered compositor and one of its renderer threads.
COMPOSITOR, RENDERER = 900, 905


class Trace:
    """Lines as `perf script -F comm,pid,tid,cpu,time,event,trace` prints them, on CPU 3."""

    def __init__(self):
        self.lines = []
        # Each task's name as the switch to it gave it, for its own lines.
        self.names = {}

    def probe(self, name, at, trace=""):
        self.lines.append(f"bench {PROGRAM}/{PASS_THREAD} [003] {at:.6f}: {GROUP}:{name}: "
                          f"(0x1234){trace}")

    def switch(self, at, previous, state, following, following_comm, cpu=3):
        comm, pid = {PASS_THREAD: ("bench", PROGRAM), READER: ("QXcbEventQueue", PROGRAM),
                     COMPOSITOR: ("mutter", COMPOSITOR), RENDERER: ("llvmpipe-3", COMPOSITOR),
                     0: ("swapper/3", 0)}.get(previous,
                                              (self.names.get(previous, "other"), previous))
        self.names[following] = following_comm
        self.lines.append(
            f"{comm} {pid}/{previous} [{cpu:03d}] {at:.6f}: sched:sched_switch: "
            f"prev_comm={comm} prev_pid={previous} prev_prio=120 prev_state={state} ==> "
            f"next_comm={following_comm} next_pid={following} next_prio=120")

    def text(self):
        return "\n".join(self.lines)


def one_pass(trace, start, painting, frame_off=None, between_off=None):
    """A pass of one second with one frame of 100 us at start + 0.5 s. frame_off and
    between_off: (state, who, comm, us) the pass's thread spends off the CPU in the frame or
    after it."""
    trace.probe("updates", start - 0.01, f" enable={1 if painting else 0}")
    trace.probe("pass", start)
    frame = start + 0.5
    trace.probe("frame", frame)
    if frame_off:
        state, who, comm, micros = frame_off
        trace.switch(frame + 10e-6, PASS_THREAD, state, who, comm)
        trace.switch(frame + 10e-6 + micros * 1e-6, who, "S", PASS_THREAD, "bench")
    trace.probe("frame_end", frame + 100e-6)
    if between_off:
        state, who, comm, micros = between_off
        trace.switch(frame + 0.01, PASS_THREAD, state, who, comm)
        trace.switch(frame + 0.01 + micros * 1e-6, who, "S", PASS_THREAD, "bench")
    # Switches on another CPU are none of the pass's.
    trace.switch(frame + 0.02, 500, "R", 501, "elsewhere", cpu=4)
    trace.switch(frame + 0.03, COMPOSITOR, "S", 0, "swapper/4", cpu=4)
    trace.probe("pass_end", start + 1.0)


class FrameCostsTest(unittest.TestCase):
    CASES = {
        # name: (painted frame's time off the CPU, between frames, the part it lands in, us)
        "waiting on the display server is sleep in the frame":
            (("S", 0, "swapper/3", 40), None, "asleep in the frame", 40),
        "the display server run in the frame on the pass's CPU":
            (("R", 900, "Xvfb", 30), None, "the display server on the pass's CPU", 30),
        "the compositor after the frame, on the pass's CPU":
            (None, ("R", 901, "weston", 25), "the display server on the pass's CPU", 25),
        "the compositor's renderer thread after the frame":
            (None, ("R", RENDERER, "llvmpipe-3", 35), "the display server on the pass's CPU", 35),
        "the toolkit's reader thread on the pass's CPU":
            (("R", READER, "QXcbEventQueue", 20), None, "the program's other threads on it", 20),
        "another program on the pass's CPU is the load":
            (None, ("R", 902, "cc1plus", 50), "other programs on it (the machine's load)", 50),
    }

    def test_each_part(self):
        for name, (frame_off, between_off, part, micros) in self.CASES.items():
            with self.subTest(name):
                trace = Trace()
                one_pass(trace, 10.0, True, frame_off, between_off)
                one_pass(trace, 12.0, False)
                passes = frame_costs.analyse(trace.text(), GROUP)
                self.assertEqual(list(passes), [PROGRAM])
                runs = passes[PROGRAM]
                self.assertEqual([run.painted for run in runs], [True, False])
                painted = frame_costs.per_frame([runs[0]])
                unpainted = frame_costs.per_frame([runs[1]])
                for other in frame_costs.PARTS:
                    expected = micros if other == part else 0
                    if other == "on the CPU in the frame":
                        # The frame's 100 us less what the thread spent off the CPU in it.
                        expected = 100 - (micros if frame_off else 0)
                    self.assertAlmostEqual(painted[other], expected, places=3, msg=other)
                self.assertAlmostEqual(unpainted["on the CPU in the frame"], 100, places=3)
                self.assertAlmostEqual(painted["fps"], 1.0, places=6)

    def test_idle_while_runnable_costs_nothing(self):
        # Runnable yet the CPU idle a moment (the switch back is on its way): no one's time.
        trace = Trace()
        one_pass(trace, 10.0, True, between_off=("R", 0, "swapper/3", 15))
        one_pass(trace, 12.0, False)
        painted = frame_costs.per_frame([frame_costs.analyse(trace.text(), GROUP)[PROGRAM][0]])
        for part in frame_costs.PARTS[1:]:
            self.assertEqual(painted[part], 0, part)


if __name__ == "__main__":
    unittest.main()
