#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

# Instructions per step, counted by callgrind, of the real pass and of the step limit, and the
# one over the other. Unlike a time, a count repeats from run to run, so a change to the hot loop
# shows up in it.
#
# The pass: one short pass without painting on the real main window, the instructions of the
# pass's loop less the frames the pacer puts on the screen, over its steps. The step limit: the
# benchmark's step-limit loop (the least a step may do: the eating cadence, one picture store,
# one time() call). Under valgrind time() is a system call, not a vDSO read, so both counts hold
# the clock's own instructions alike.
#
# usage: bench/instructions_per_step.sh [--pass | --step-limit] [build folder, default build]
#   prints "pass=P step_limit=L ratio=R", or with --pass or --step-limit that one count alone
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=
if [[ ${1:-} == --pass || ${1:-} == --step-limit ]]; then
    only=${1#--}
    shift
fi
build=$(cd "${1:-$root/build}" && pwd)
command -v valgrind >/dev/null || { echo "valgrind is missing (scripts/install-deps --test)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$scratch

count() { # pass | step-limit: prints instructions per step
    local loop=$1 function run_once
    if [[ $loop == pass ]]; then
        function='void run::runPass<*>(*)'
        run_once=--one-pass
    else
        function='bench::runStepLimitLoop(int)'
        run_once=--one-step-limit-loop
    fi
    valgrind --tool=callgrind --callgrind-out-file="$scratch/$loop.out" \
        --toggle-collect="$function" \
        "$build/nupera-bench-benchmark" "$run_once" --pass-seconds 1 \
        >"$scratch/$loop.txt" 2>"$scratch/$loop.valgrind" || {
        cat "$scratch/$loop.valgrind" >&2
        exit 1
    }
    local steps total frames=0
    steps=$(sed -n 's/^steps=//p' "$scratch/$loop.txt")
    callgrind_annotate --inclusive=yes --threshold=100 "$scratch/$loop.out" >"$scratch/$loop.annotated"
    inclusive() { # instructions of the function whose name contains $1, callees included
        awk -v name="$1" 'index($0, name) { gsub(",", "", $1); print $1; exit }' "$scratch/$loop.annotated"
    }
    if [[ $loop == pass ]]; then
        total=$(inclusive 'run::runPass<')
        frames=$(inclusive 'ui::detail::FramePacer::presentFrame()')
    else
        total=$(inclusive 'bench::runStepLimitLoop(int)')
    fi
    awk -v total="$total" -v frames="${frames:-0}" -v steps="$steps" \
        'BEGIN { if (steps <= 0) exit 1; printf "%.2f\n", (total - frames) / steps }'
}

if [[ -n $only ]]; then
    count "$only"
    exit 0
fi
pass=$(count pass)
limit=$(count step-limit)
awk -v pass="$pass" -v limit="$limit" \
    'BEGIN { printf "pass=%s step_limit=%s ratio=%.3f\n", pass, limit, pass / limit }'
