#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

# Instructions per step of the real pass, counted by callgrind: one short pass without painting
# on the real main window, and the instructions of the pass's loop (less the frames the pacer puts
# on the screen) divided by its steps. Unlike a time, the count repeats from run to run, so a
# change to the hot loop shows up in it. Prints one number.
#
# With --step-limit it counts the benchmark's step-limit loop instead (the least a step may do:
# the eating cadence, one picture store, one time() call), the target the pass is held against.
# Under valgrind time() is a system call, not a vDSO read, so both counts leave the clock's own
# instructions out alike.
#
# usage: bench/instructions_per_step.sh [--step-limit] [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
loop=pass
if [[ ${1:-} == --step-limit ]]; then
    loop=step-limit
    shift
fi
build=$(cd "${1:-$root/build}" && pwd)
command -v valgrind >/dev/null || { echo "valgrind is missing (scripts/install-deps --test)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$scratch

if [[ $loop == pass ]]; then
    function='void run::runPass<*>(*)'
    run_once=--one-pass
else
    function='bench::runStepLimitLoop(int)'
    run_once=--one-step-limit-loop
fi
valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.out" \
    --toggle-collect="$function" \
    "$build/nupera-bench-benchmark" "$run_once" --pass-seconds 1 >"$scratch/loop.txt" 2>"$scratch/valgrind.txt" || {
    cat "$scratch/valgrind.txt" >&2
    exit 1
}
steps=$(sed -n 's/^steps=//p' "$scratch/loop.txt")
callgrind_annotate --inclusive=yes --threshold=100 "$scratch/callgrind.out" >"$scratch/annotated.txt"
inclusive() { # instructions of the function whose name contains $1, callees included
    awk -v name="$1" 'index($0, name) { gsub(",", "", $1); print $1; exit }' "$scratch/annotated.txt"
}
if [[ $loop == pass ]]; then
    total=$(inclusive 'run::runPass<')
    frames=$(inclusive 'ui::detail::FramePacer::presentFrame()')
else
    total=$(inclusive 'bench::runStepLimitLoop(int)')
    frames=0
fi
awk -v total="$total" -v frames="${frames:-0}" -v steps="$steps" \
    'BEGIN { if (steps <= 0) exit 1; printf "%.2f\n", (total - frames) / steps }'
