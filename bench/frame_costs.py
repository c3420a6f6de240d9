# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""Where a painted frame's cost to the pass goes, measured inside real passes: runs the benchmark
on one desktop (bench/desktops.py) under `perf record`, with the scheduler's switches and probes on the pass's entry and exit, on each frame's entry and exit
and on the window's updates being turned off and on. For the painted and the unpainted passes
alike it adds up, per frame: the time the pass's thread spent in the frame on the CPU, asleep
(waiting on the display server) and pushed off the CPU by another task, and the time other tasks
took the pass's CPU between frames. The painted pass's figures less the unpainted pass's are what
one painted frame costs the pass.

usage: frame_costs.py BENCHMARK DESKTOP [benchmark options...]
Needs root (probes) and Debian's linux-perf. One row a process: the benchmark and its child at
the other scale."""

import collections
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
C_LOCALE = dict(os.environ, LC_ALL="C")


def checked(command):
    result = subprocess.run(command, env=C_LOCALE, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def file_offset(binary, symbol):
    """Where the symbol's code starts in the file, as a probe names it."""
    address = None
    for line in checked(["nm", "-D" if ".so" in binary.name else "-a", str(binary)]).splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2].split("@")[0] == symbol:
            address = int(fields[0], 16)
    if address is None:
        sys.exit(f"{symbol} is not in {binary}")
    for line in checked(["readelf", "-lW", str(binary)]).splitlines():
        fields = line.split()
        if fields and fields[0] == "LOAD" and "E" in fields[6:-1]:
            offset, start, size = int(fields[1], 16), int(fields[2], 16), int(fields[5], 16)
            if start <= address < start + size:
                return address - start + offset
    sys.exit(f"{symbol} of {binary} is in no executable segment")


def qt_widgets_library(binary):
    for line in checked(["ldd", str(binary)]).splitlines():
        if "libQt6Widgets" in line and "=>" in line:
            return Path(line.split("=>")[1].split()[0]).resolve()
    sys.exit(f"{binary} does not use libQt6Widgets")


PROBES = {
    # name: (where, symbol, arguments)
    "pass": ("benchmark", "_ZN3run7runPassI5Form1EEvRT_RNS_10LocalClockE", ""),
    "frame": ("benchmark", "_ZN2ui6detail16ApplicationState12presentFrameEv", ""),
    "updates": ("widgets", "_ZN7QWidget17setUpdatesEnabledEb", "enable=%si:u8"),
}


def define(line):
    """One probe added or removed: one definition a write, without the seek that Python's
    append mode makes and tracefs refuses."""
    events = os.open("/sys/kernel/tracing/uprobe_events", os.O_WRONLY | os.O_APPEND)
    try:
        os.write(events, (line + "\n").encode())
    finally:
        os.close(events)


def add_probes(group, benchmark):
    places = {"benchmark": benchmark, "widgets": qt_widgets_library(benchmark)}
    lines = []
    for name, (where, symbol, arguments) in PROBES.items():
        target = f"{places[where]}:{file_offset(places[where], symbol):#x}"
        lines.append(f"p:{group}/{name} {target} {arguments}".rstrip())
        if name != "updates":
            lines.append(f"r:{group}/{name}_end {target}")
    for line in lines:
        define(line)
    return [line.split()[0].split(":", 1)[1] for line in lines]


def remove_probes(names):
    for name in names:
        try:
            define(f"-:{name}")
        except OSError:
            pass  # gone already


LINE = re.compile(r"^\s*(?P<comm>.*?)\s+(?P<pid>-?\d+)/(?P<tid>-?\d+)\s+\[(?P<cpu>\d+)\]\s+"
                  r"(?P<time>[\d.]+):\s+(?P<event>\S+):\s*(?P<trace>.*)$")


DISPLAY_SERVERS = ("Xvfb", "Xwayland", "weston", "mutter", "openbox", "gnome-shell", "kwin")


class Pass:
    def __init__(self, painted, start, cpu):
        self.painted = painted
        self.start = start
        self.end = start
        self.cpu = cpu
        self.frames = 0
        self.in_frame = 0.0  # wall time inside frames
        self.asleep = 0.0  # in frames, the thread waiting
        # Time another task held the pass's CPU while the pass's thread could have run, in
        # frames and between them, by who: the display server, the program's other threads,
        # any other program (the machine's load).
        self.taken = collections.Counter()


def whose(comm, tid, program, threads, process_names):
    """Whose a task is, by its process: a compositor's renderer threads (Mesa's llvmpipe-N in a
    software-rendered one) are the display server's too."""
    process = threads.get(tid)
    if process == program:
        return "the program's other threads"
    if process_names.get(process, comm).startswith(DISPLAY_SERVERS):
        return "the display server"
    return "other programs"


def processes(script):
    """Each task's process and each process's name (its main thread's), from every line."""
    threads, names = {}, {}
    for line in script.splitlines():
        match = LINE.match(line)
        if match:
            pid, tid = int(match["pid"]), int(match["tid"])
            threads[tid] = pid
            if pid == tid:
                names[pid] = match["comm"]
    return threads, names


def analyse(script, group):
    """Passes of each process that hit the probes, in order."""
    passes = collections.defaultdict(list)
    updates = {}
    current = {}  # pid -> Pass
    frame_since = {}
    off = {}  # pid -> (since, runnable, in frame)
    holder = {}  # pid -> (who, since)
    thread = {}
    threads, process_names = processes(script)
    for line in script.splitlines():
        match = LINE.match(line)
        if not match:
            continue
        pid, tid = int(match["pid"]), int(match["tid"])
        when = float(match["time"])
        event = match["event"]
        if event.startswith(group + ":"):
            name = event.split(":")[1]
            if name == "updates":
                updates[pid] = not match["trace"].rstrip().endswith("enable=0")
            elif name == "pass":
                current[pid] = Pass(updates.get(pid, True), when, int(match["cpu"]))
                thread[pid] = tid
            elif name == "pass_end" and pid in current:
                current[pid].end = when
                passes[pid].append(current.pop(pid))
            elif name == "frame" and pid in current:
                frame_since[pid] = when
            elif name == "frame_end" and pid in current and pid in frame_since:
                current[pid].frames += 1
                current[pid].in_frame += when - frame_since.pop(pid)
            continue
        if event != "sched:sched_switch":
            continue
        fields = dict(re.findall(r"(\w+)=(\S+)", match["trace"]))
        previous, following = int(fields["prev_pid"]), int(fields["next_pid"])
        for pid, run in current.items():
            if int(match["cpu"]) != run.cpu:
                continue
            in_frame = pid in frame_since
            if previous == thread[pid]:
                off[pid] = (when, fields["prev_state"].startswith("R"), in_frame)
            elif pid in holder:
                # Whose the task was is known now at the latest: this line is its own switch.
                comm, task, since = holder.pop(pid)
                if task is not None:
                    run.taken[(whose(comm, task, pid, threads, process_names),
                               off[pid][2])] += when - since
            if following == thread[pid] and pid in off:
                since, runnable, was_in_frame = off.pop(pid)
                if was_in_frame and not runnable:
                    run.asleep += when - since
                holder.pop(pid, None)
            elif pid in off:
                # Idle time, and time others ran while the pass's thread slept, cost the pass
                # only as its sleep.
                runnable = off[pid][1]
                holder[pid] = (fields["next_comm"],
                               following if following != 0 and runnable else None, when)
    return passes


PARTS = ("on the CPU in the frame", "asleep in the frame",
         "the display server on the pass's CPU", "the program's other threads on it",
         "other programs on it (the machine's load)")


def per_frame(runs):
    frames = sum(run.frames for run in runs)
    seconds = sum(run.end - run.start for run in runs)
    if frames == 0:
        return None
    taken = collections.Counter()
    for run in runs:
        taken.update(run.taken)
    in_frames_taken = sum(spent for (who, in_frame), spent in taken.items() if in_frame)
    by_whom = collections.Counter()
    for (who, _), spent in taken.items():
        by_whom[who] += spent
    figures = {
        "passes": len(runs),
        "fps": frames / seconds,
        "on the CPU in the frame": (sum(r.in_frame - r.asleep for r in runs) - in_frames_taken),
        "asleep in the frame": sum(r.asleep for r in runs),
        "the display server on the pass's CPU": by_whom["the display server"],
        "the program's other threads on it": by_whom["the program's other threads"],
        "other programs on it (the machine's load)": by_whom["other programs"],
    }
    for part in PARTS:
        figures[part] *= 1e6 / frames
    return figures


def report(pid, runs):
    painted = per_frame([run for run in runs if run.painted])
    unpainted = per_frame([run for run in runs if not run.painted])
    if painted is None or unpainted is None:
        print(f"process {pid}: no painted and unpainted passes with frames")
        return
    print(f"process {pid}: {painted['passes']} painted and {unpainted['passes']} unpainted passes,"
          f" {painted['fps']:.1f} frames a second")
    print(f"  {'per frame (us)':42} {'painted':>9} {'unpainted':>9} {'cost':>9} {'% of pass':>9}")
    total = 0.0
    for part in PARTS:
        cost = painted[part] - unpainted[part]
        if part != PARTS[-1]:
            total += cost
        print(f"  {part:42} {painted[part]:9.1f} {unpainted[part]:9.1f} {cost:9.1f}"
              f" {cost * painted['fps'] / 1e4:9.2f}")
    print(f"  {'a painted frame, the load left out':42} {'':9} {'':9} {total:9.1f}"
          f" {total * painted['fps'] / 1e4:9.2f}")


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    benchmark, desktop = Path(argv[1]).resolve(), argv[2]
    arguments = argv[3:]
    group = f"nupera_{os.getpid()}"
    names = add_probes(group, benchmark)
    try:
        with tempfile.TemporaryDirectory(prefix="nupera-frame-costs-") as scratch:
            data = Path(scratch) / "perf.data"
            run = subprocess.run(
                ["perf", "record", "-q", "-a", "-e", "sched:sched_switch",
                 "-e", f"{group}:*", "-o", str(data), "--", sys.executable,
                 str(HERE / "desktops.py"), str(benchmark), "--desktops", desktop, *arguments])
            if run.returncode != 0:
                return run.returncode
            script = checked(["perf", "script", "-i", str(data),
                              "-F", "comm,pid,tid,cpu,time,event,trace"])
    finally:
        remove_probes(names)
    passes = analyse(script, group)
    if not passes:
        print("no pass was seen", file=sys.stderr)
        return 1
    for pid, runs in passes.items():
        report(pid, runs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
