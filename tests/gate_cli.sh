#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The parental gate from the command line, as a bot drives it: open the gate, read the sum
# and the boards from the trace's text events, then tap the right board and "rate", or a
# wrong board.
#  - right: the trace has a url event, and after it the question's empty text;
#  - wrong: the wrong-answer sound, a new question and no url.
# Usage: gate_cli.sh NUMBERS_BINARY
set -u
numbers="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

run() {  # script file, trace file
    "$numbers" --headless --frames 420 --script "$1" --trace "$2" || fail "the run of $1 failed"
}
# The text of the last text event of a label.
textOf() { grep "\"type\":\"text\",\"name\":\"$2\"," "$1" | tail -1 | sed -E 's/.*"text":"([^"]*)"\}$/\1/'; }

printf 'at 2 tap @gate_open\n' >"$work/open.txt"
run "$work/open.txt" "$work/open.jsonl"
question="$(textOf "$work/open.jsonl" gate_question)"
[[ "$question" =~ ^([1-4])\ \ \+\ \ ([1-4])\ =\ \ \?$ ]] || fail "no question in the trace: \"$question\""
answer=$((BASH_REMATCH[1] + BASH_REMATCH[2]))
right="" wrong=""
for n in 1 2 3; do
    if [ "$(textOf "$work/open.jsonl" "gate_board_${n}_label")" = "$answer" ]; then right=$n; else wrong=$n; fi
done
[ -n "$right" ] && [ -n "$wrong" ] || fail "the boards do not show the answer $answer once"

# Right answer, then rate: the store page, then the emptied question.
printf 'at 2 tap @gate_open\nat 3 tap @gate_board_%s\nat 4 tap @gate_rate\n' "$right" >"$work/right.txt"
run "$work/right.txt" "$work/right.jsonl"
url_line=$(grep -n '"type":"url"' "$work/right.jsonl" | head -1 | cut -d: -f1)
[ -n "$url_line" ] || fail "no url after the right answer and rate"
grep -q '"type":"url","url":"https://[^"]*/store/apps/details?id=' "$work/right.jsonl" || fail "rate opened no app page"
tail -n +"$url_line" "$work/right.jsonl" | grep -q '"type":"text","name":"gate_question","text":""' \
    || fail "no empty question text after the url"

# A wrong board: the sound, a new question, no url.
printf 'at 2 tap @gate_open\nat 3 tap @gate_board_%s\nat 4 tap @gate_rate\n' "$wrong" >"$work/wrong.txt"
run "$work/wrong.txt" "$work/wrong.jsonl"
grep -q '"type":"sound".*"clip":"sfx/wrong_1"' "$work/wrong.jsonl" || fail "no wrong-answer sound"
[ "$(grep -c '"type":"text","name":"gate_question"' "$work/wrong.jsonl")" -ge 2 ] || fail "no new question"
! grep -q '"type":"url"' "$work/wrong.jsonl" || fail "a wrong answer opened a store page"
echo "ok: $question -> board $right opens the store, board $wrong sounds"
