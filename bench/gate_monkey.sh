#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The parental gate's odds against a child tapping at random: runs the GateMonkey test for
# HOURS of game time in each of JOBS processes at once, each from its own seeds, and prints
# the sum of their tallies. Usage: bench/gate_monkey.sh [GAME_TESTS [JOBS [HOURS [SEEDS]]]]
# (defaults: build/dev/tests/game_tests, the number of cores, 10, 0). Process k starts
# at seed SEEDS + 1000 k, so runs with other SEEDS add up to a longer measurement.
set -euo pipefail
tests="${1:-build/dev/tests/game_tests}"
jobs="${2:-$(nproc)}"
hours="${3:-10}"
seeds="${4:-0}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for k in $(seq 1 "$jobs"); do
    NUMBERS_GATE_MONKEY_HOURS="$hours" NUMBERS_GATE_MONKEY_SEED=$((seeds + k * 1000)) \
        "$tests" --gtest_filter='GateMonkey.*' >"$work/$k.txt" 2>&1 &
done
wait
# Each line: "gate monkey: H child-hours of tapping (G with the gate open), T taps, O openings,
# F first sums right, S store buttons shown, L store links (...), U without both sums".
grep -h '^gate monkey:' "$work"/*.txt | awk '
    { h += $3; g += substr($7, 2); t += $12; o += $14; f += $16; s += $20; l += $24; u += $31; runs++ }
    END { printf "gate monkey, %d runs: %.1f child-hours of tapping (%.2f with the gate open), %d taps, %d openings, %d first sums right, %d store buttons shown, %d store links: %.3f per 10 child-hours (%.2f per hour with the gate open); %d without both sums\n",
          runs, h, g, t, o, f, s, l, l * 10 / h, (g > 0 ? l / g : 0), u }'
if grep -q FAILED "$work"/*.txt; then grep -h -B2 -A6 Failure "$work"/*.txt >&2; exit 1; fi
