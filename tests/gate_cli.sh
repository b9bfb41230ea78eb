#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The parental gate from the command line, as a bot drives it: open the gate, read the sum
# and the boards from the trace's text events, tap the right board, read the second sum the
# same way, tap its right board and "rate"; or a wrong board.
#  - both right: the trace has a url event, and after it the question's empty text;
#  - only the first right: a second question and no url;
#  - wrong: the wrong-answer sound, the gate closed, and no url.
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
# The boards of the last question in a trace: sets question, right and wrong.
readBoards() {
    question="$(textOf "$1" gate_question)"
    [[ "$question" =~ ^([1-4])\ \ \+\ \ ([1-4])\ =\ \ \?$ ]] || fail "no question in the trace: \"$question\""
    local answer=$((BASH_REMATCH[1] + BASH_REMATCH[2]))
    right="" wrong=""
    for n in 1 2 3; do
        if [ "$(textOf "$1" "gate_board_${n}_label")" = "$answer" ]; then right=$n; else wrong=$n; fi
    done
    [ -n "$right" ] && [ -n "$wrong" ] || fail "the boards do not show the answer $answer once"
}

printf 'at 2 tap @gate_open\n' >"$work/open.txt"
run "$work/open.txt" "$work/open.jsonl"
readBoards "$work/open.jsonl"
first="$question" right1="$right" wrong1="$wrong"

# The first right, then rate: a second question, and no store button to tap yet.
printf 'at 2 tap @gate_open\nat 3 tap @gate_board_%s\nat 4 tap @gate_rate\n' "$right1" >"$work/first.txt"
run "$work/first.txt" "$work/first.jsonl"
[ "$(grep -c '"type":"text","name":"gate_question"' "$work/first.jsonl")" -ge 2 ] || fail "no second question"
! grep -q '"type":"url"' "$work/first.jsonl" || fail "one right sum opened a store page"
readBoards "$work/first.jsonl"
second="$question" right2="$right"

# Both right, then rate: the store page, then the emptied question.
printf 'at 2 tap @gate_open\nat 3 tap @gate_board_%s\nat 4 tap @gate_board_%s\nat 5 tap @gate_rate\n' \
    "$right1" "$right2" >"$work/right.txt"
run "$work/right.txt" "$work/right.jsonl"
url_line=$(grep -n '"type":"url"' "$work/right.jsonl" | head -1 | cut -d: -f1)
[ -n "$url_line" ] || fail "no url after both right answers and rate"
grep -q '"type":"url","url":"https://[^"]*/store/apps/details?id=' "$work/right.jsonl" || fail "rate opened no app page"
tail -n +"$url_line" "$work/right.jsonl" | grep -q '"type":"text","name":"gate_question","text":""' \
    || fail "no empty question text after the url"

# A wrong board: the sound, and no url (the gate closed: "rate" finds nothing to tap).
printf 'at 2 tap @gate_open\nat 3 tap @gate_board_%s\nat 4 tap @gate_rate\n' "$wrong1" >"$work/wrong.txt"
run "$work/wrong.txt" "$work/wrong.jsonl"
grep -q '"type":"sound".*"clip":"sfx/wrong_1"' "$work/wrong.jsonl" || fail "no wrong-answer sound"
! grep -q '"type":"url"' "$work/wrong.jsonl" || fail "a wrong answer opened a store page"
echo "ok: $first -> board $right1, $second -> board $right2 opens the store; board $wrong1 sounds and closes"
