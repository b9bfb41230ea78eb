#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The parental gate from the command line, as a bot drives it: open the gate, read the sum
# from the trace's text events, type its answer on the digit keys, read the second sum the
# same way and type its answer; then on the grown-ups' page "rate", or the ads switch and
# close; or a wrong answer.
#  - both right, then rate: a url event, and the page gives way to the thanks;
#  - both right, then the ads switch and close: ads=off in the preference file, and the
#    next run with that file shows no ad at all;
#  - only the first right: a second question and no url;
#  - wrong: the wrong-answer sound, the gate closed, and no url;
#  - the answer boards of old are not there: a tap on gate_board_N finds nothing.
# Usage: gate_cli.sh NUMBERS_BINARY
set -u
numbers="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

run() {  # script file, trace file, more arguments
    local script="$1" trace="$2"
    shift 2
    "$numbers" --headless --frames 480 --script "$script" --trace "$trace" "$@" || fail "the run of $script failed"
}
# The text of the last text event of a label.
textOf() { grep "\"type\":\"text\",\"name\":\"$2\"," "$1" | tail -1 | sed -E 's/.*"text":"([^"]*)"\}$/\1/'; }
# The answer of the last question in a trace.
answerOf() {
    local question
    question="$(textOf "$1" gate_question)"
    [[ "$question" =~ ^([1-4][0-9])\ \ \+\ \ ([1-4][0-9])\ =\ \ \?$ ]] || fail "no question in the trace: \"$question\""
    echo $((BASH_REMATCH[1] + BASH_REMATCH[2]))
}
# Script lines typing a number's digits from second T on (a whole number), a quarter second apart.
typeAt() {
    local t="$1" digits="$2" i
    for ((i = 0; i < ${#digits}; i++)); do
        printf 'at %s.%02d tap @gate_key_%s\n' "$t" $((i * 25)) "${digits:$i:1}"
    done
}

printf 'at 2 tap @gate_open\n' >"$work/open.txt"
run "$work/open.txt" "$work/open.jsonl"
first=$(answerOf "$work/open.jsonl")

# The first right: a second question, and no store button to tap yet.
{ printf 'at 2 tap @gate_open\n'; typeAt 3 "$first"; printf 'at 4 tap @gate_rate\n'; } >"$work/first.txt"
run "$work/first.txt" "$work/first.jsonl"
[ "$(grep -c '"type":"text","name":"gate_question","text":"[1-4]' "$work/first.jsonl")" -ge 2 ] || fail "no second question"
! grep -q '"type":"url"' "$work/first.jsonl" || fail "one right sum opened a store page"
grep -q "\"type\":\"text\",\"name\":\"gate_answer\",\"text\":\"${first:0:1}\"" "$work/first.jsonl" \
    || fail "the first digit typed is not on gate_answer"
second=$(answerOf "$work/first.jsonl")

both() { printf 'at 2 tap @gate_open\n'; typeAt 3 "$first"; typeAt 4 "$second"; }

# Both right, then rate: the store page, then the thanks.
{ both; printf 'at 5 tap @gate_rate\n'; } >"$work/right.txt"
run "$work/right.txt" "$work/right.jsonl"
url_line=$(grep -n '"type":"url"' "$work/right.jsonl" | head -1 | cut -d: -f1)
[ -n "$url_line" ] || fail "no url after both right answers and rate"
grep -q '"type":"url","url":"https://[^"]*/store/apps/details?id=' "$work/right.jsonl" || fail "rate opened no app page"

# Both right, then the ads switch and close: stored off, and the next run shows no ad.
{ both; printf 'at 5 tap @gate_ads\nat 5.5 tap @gate_close\n'; } >"$work/ads.txt"
run "$work/ads.txt" "$work/ads.jsonl" --prefs "$work/prefs.txt"
grep -qx 'ads=off' "$work/prefs.txt" || fail "the preference file has no ads=off: $(cat "$work/prefs.txt")"
grep -q '"type":"ad"' "$work/ads.jsonl" || fail "the first run showed no ad before the switch"
switched=$(grep -n '"type":"text","name":"gate_ads_label","text":"Ads: off"' "$work/ads.jsonl" | head -1 | cut -d: -f1)
[ -n "$switched" ] || fail "the switch never read \"Ads: off\""
printf 'at 1 tap @gate_open\n' >"$work/next.txt"
run "$work/next.txt" "$work/next.jsonl" --prefs "$work/prefs.txt"
! grep -q '"type":"ad"' "$work/next.jsonl" || fail "the next run showed an ad"
run "$work/next.txt" "$work/override.jsonl" --prefs "$work/prefs.txt" --ads house
grep -q '"type":"ad"' "$work/override.jsonl" || fail "--ads house did not override the switch for its run"

# A wrong answer: the sound, and no url (the gate closed: "rate" finds nothing to tap).
wrong=$((first == 50 ? 51 : 50))
{ printf 'at 2 tap @gate_open\n'; typeAt 3 "$wrong"; printf 'at 4 tap @gate_rate\n'; } >"$work/wrong.txt"
run "$work/wrong.txt" "$work/wrong.jsonl"
grep -q '"type":"sound".*"clip":"sfx/wrong_1"' "$work/wrong.jsonl" || fail "no wrong-answer sound"
! grep -q '"type":"url"' "$work/wrong.jsonl" || fail "a wrong answer opened a store page"

# No answer boards any more.
printf 'at 2 tap @gate_open\nat 3 tap @gate_board_1\nat 3.5 tap @gate_board_2\nat 4 tap @gate_board_3\n' >"$work/boards.txt"
run "$work/boards.txt" "$work/boards.jsonl"
[ "$(grep -c '"type":"script","text":"script line [2-4]: no object named gate_board_[1-3]; action skipped"' "$work/boards.jsonl")" -eq 3 ] \
    || fail "a gate_board_N was found"
echo "ok: $first then $second on the keys open the page; ads off stored and in effect next run; $wrong sounds and closes"
