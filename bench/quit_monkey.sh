#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How often a child tapping at random on the menu leaves the game (the door, then yes): runs
# the QuitMonkey test for HOURS of game time in each of JOBS processes at once, each from its
# own seeds, and prints the sum of their tallies. Usage:
# bench/quit_monkey.sh [GAME_TESTS [JOBS [HOURS [SEEDS]]]] (defaults: build/dev/tests/game_tests,
# the number of cores, 10, 0). Process k starts at seed SEEDS + 100000 k.
set -euo pipefail
tests="${1:-build/dev/tests/game_tests}"
jobs="${2:-$(nproc)}"
hours="${3:-10}"
seeds="${4:-0}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for k in $(seq 1 "$jobs"); do
    NUMBERS_QUIT_MONKEY_HOURS="$hours" NUMBERS_QUIT_MONKEY_SEED=$((seeds + k * 100000)) \
        "$tests" --gtest_filter='QuitMonkey.*' >"$work/$k.txt" 2>&1 &
done
wait
# Each line: "quit monkey: H child-hours of tapping, T taps, O openings, C closed, Q quits (...)".
grep -h '^quit monkey:' "$work"/*.txt | awk '
    { h += $3; t += $7; o += $9; c += $11; q += $13; runs++ }
    END { printf "quit monkey, %d runs: %.1f child-hours of tapping, %d taps, %d openings of the quit dialog, %d closed again without quitting, %d quits: %.2f per child-hour\n",
          runs, h, t, o, c, q, q / h }'
if grep -q FAILED "$work"/*.txt; then grep -h -B2 -A6 Failure "$work"/*.txt >&2; exit 1; fi
