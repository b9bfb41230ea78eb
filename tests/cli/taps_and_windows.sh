#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a child meets, from the command line as bots drive it:
#  - two taps on the shelf's ReplayButton 1/60 s apart load the shelf once;
#  - a plain tap on a shelf group is no drop: no encouraging word;
#  - a screenshot of a window taller than wide is the window as it shows: 768x1024, the
#    landscape view across its width with bars above and below.
# Usage: taps_and_windows.sh NUMBERS_BINARY
set -u
numbers="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

printf 'at 3 tap @ReplayButton\nat 3.0166667 tap @ReplayButton\n' >"$work/double.txt"
"$numbers" --headless --frames 300 --scene ShelfScene --script "$work/double.txt" --trace "$work/double.jsonl" ||
    fail "the double tap run failed"
loads=$(grep -c '"type":"scene","name":"ShelfScene"' "$work/double.jsonl")
[ "$loads" -eq 2 ] || fail "a double tap on Replay gave $((loads - 1)) reloads, not 1"

printf 'at 2 tap @item_1\n' >"$work/tap.txt"
"$numbers" --headless --frames 240 --scene ShelfScene --script "$work/tap.txt" --trace "$work/tap.jsonl" ||
    fail "the shelf tap run failed"
grep -q '"clip":"sfx/pickup"' "$work/tap.jsonl" || fail "the tap on a group made no pick-up sound"
if grep -q '"clip":"encourage/' "$work/tap.jsonl"; then fail "a tap on a group was judged a wrong drop"; fi

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$numbers" --screenshot "$work/tall.png" --frames 90 --window 768x1024 ||
    fail "the screenshot of a tall window failed"
size=$(od -An -tu1 -j16 -N8 "$work/tall.png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
[ "$size" = "768x1024" ] || fail "the screenshot of a 768x1024 window is $size"
echo "ok"
