#!/bin/sh
# SPDX-License-Identifier: MIT
# The language from the command line: --lang cs, or the environment's locale; a puzzle piece
# dragged onto its shadow says its number and the shadow answers in that language, and the
# trace names the clips with it. An unknown --lang is a bad argument.
numbers="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
n=1
while [ $n -le 10 ]; do
    echo "at $((3 + n)) drag @$n(Clone) @${n}_shadow(Clone) 0.3"
    n=$((n + 1))
done > "$dir/drag.txt"

# voice PREFIX ENV... ARGS: the run's spoken clips all carry PREFIX, and a shadow answered
voice() {
    want="$1"; shift
    env -u LC_ALL -u LC_MESSAGES -u LANG "$@" --headless --scene MapShadows --script "$dir/drag.txt" \
        --frames 700 --trace - > "$dir/trace" || fail "$*: exit $?"
    grep '"type":"sound"' "$dir/trace" | grep -v '"clip":"sfx/' > "$dir/spoken"
    grep -q "\"clip\":\"${want}voices/male/[0-9]*\",\"source\":\"[0-9]*_shadow(Clone)\"" "$dir/spoken" ||
        { cat "$dir/spoken"; fail "$*: no shadow answered in ${want:-English}"; }
    if grep -v "\"clip\":\"${want}" "$dir/spoken" | grep -q .; then cat "$dir/spoken"; fail "$*: a clip not in ${want:-English}"; fi
    if [ -z "$want" ] && grep -q '"clip":"[a-z][a-z]/' "$dir/spoken"; then fail "$*: English with a prefix"; fi
}
voice "cs/" "$numbers" --lang cs
voice "fi/" LANG=fi_FI.UTF-8 "$numbers"
voice "it/" LANG=fi_FI.UTF-8 LC_ALL=it_IT.UTF-8 "$numbers"
voice "" LANG=sv_SE.UTF-8 "$numbers"
voice "ca/" LANG=fi_FI.UTF-8 "$numbers" --lang ca

"$numbers" --headless --frames 2 --lang xx 2> "$dir/err"
[ $? -eq 2 ] || fail "--lang xx did not exit 2"
grep -q '^usage: numbers' "$dir/err" || fail "--lang xx: no usage line"

# A language with a clip missing is no language: --lang of it is a bad argument naming the
# clip. (The game finds its assets next to its executable.)
assets=$(dirname "$0")/../../assets
mkdir "$dir/game"
cp "$numbers" "$dir/game/numbers"
cp -r "$assets" "$dir/game/assets"
rm "$dir/game/assets/sounds/fi/voices/male/3.ogg"
"$dir/game/numbers" --headless --frames 2 --lang fi 2> "$dir/err"
[ $? -eq 2 ] || fail "--lang fi without one of its clips did not exit 2"
grep -q 'fi/voices/male/3' "$dir/err" || { cat "$dir/err"; fail "--lang fi: the missing clip is not named"; }
voice "cs/" "$dir/game/numbers" --lang cs
echo ok
