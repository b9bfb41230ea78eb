#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The parental gate's odds against a child: runs the GateMonkey tests in each of JOBS
# processes at once, each from its own seeds, and prints the sums of their tallies: the
# whole-screen tapper for HOURS of game time a process, and the guesser (the lock, then
# random keys) for GUESSES tries a process.
# Usage: bench/gate_monkey.sh [GAME_TESTS [JOBS [HOURS [GUESSES [SEEDS]]]]]
# (defaults: build/dev/tests/game_tests, 6, 10, 100000, 0). Process k starts at seed
# SEEDS + 1000 k, so runs with other SEEDS add up to a longer measurement.
set -euo pipefail
tests="${1:-build/dev/tests/game_tests}"
jobs="${2:-6}"
hours="${3:-10}"
guesses="${4:-100000}"
seeds="${5:-0}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for k in $(seq 1 "$jobs"); do
    NUMBERS_GATE_MONKEY_HOURS="$hours" NUMBERS_GATE_GUESSES="$guesses" NUMBERS_GATE_MONKEY_SEED=$((seeds + k * 1000)) \
        "$tests" --gtest_filter='GateMonkey.*' >"$work/$k.txt" 2>&1 &
done
wait
# "gate monkey: H child-hours of tapping (G with the gate open), T taps, O openings, K key
# taps, F first sums right, P pages shown, L store links, U without both sums".
grep -h '^gate monkey:' "$work"/*.txt | awk '
    { h += $3; g += substr($7, 2); t += $12; o += $14; k += $16; f += $19; p += $23; l += $26; u += $29; runs++ }
    END { printf "gate monkey, %d runs: %.1f child-hours of tapping (%.2f with the gate open), %d taps, %d openings, %d key taps, %d first sums right, %d pages shown, %d store links; %d without both sums\n",
          runs, h, g, t, o, k, f, p, l, u }'
# "gate guesser: N tries, K key taps, F first sums right, T through (...)".
grep -h '^gate guesser:' "$work"/*.txt | awk '
    { n += $3; k += $5; f += $8; t += $12; runs++ }
    END { printf "gate guesser, %d runs: %d tries, %d key taps, %d first sums right (one in %.0f), %d through (one in %.0f tries)\n",
          runs, n, k, f, (f > 0 ? n / f : 0), t, (t > 0 ? n / t : 0) }'
if grep -q FAILED "$work"/*.txt; then grep -h -B2 -A6 Failure "$work"/*.txt >&2; exit 1; fi
