#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One counting game from the command line, as a bot plays it: tap every object a game may
# have, then every board. The trace must count aloud 1 … n in the male voice, then say n in
# the female voice, praise 0.8 s later, and begin the next game (its first appearance sound)
# 1.6 s after the right tap.
set -u
numbers="$1"
script="$(mktemp)"
trap 'rm -f "$script"' EXIT
{
    for k in 1 2 3 4 5 6 7 8 9; do echo "at $((30 + 3 * k))e-1 tap @item_$k"; done
    for i in 1 2 3 4; do echo "at $((60 + 4 * i))e-1 tap @board_$i"; done
} >"$script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$numbers" --headless --frames 720 --scene CountScene \
    --script "$script" --trace - |
    awk -F'"' '
        # Fields of a sound line: t at $3 (":0.3167,"), clip at $12.
        $8 != "sound" { next }
        { t = substr($3, 2, length($3) - 2) + 0; clip = $12 }
        clip ~ /^voices\/male\// && !said { ++m; if (clip != "voices/male/" m) bad = "counted " clip " as tap " m }
        clip ~ /^voices\/female\// { if (said) bad = "a second answer"; said = t; if (clip != "voices/female/" m) bad = "answer " clip " after " m " taps" }
        clip ~ /^appreciate\// && said && !praised { praised = t }
        clip ~ /^sfx\/appear_/ && praised && !next_game { next_game = t }
        END {
            if (!m) bad = "no counting voice"
            else if (!said) bad = "no answer"
            else if (!praised || praised - said < 0.79 || praised - said > 0.82) bad = "praise at " praised " for an answer at " said
            else if (!next_game || next_game - said < 1.59 || next_game - said > 1.64) bad = "next game at " next_game " for an answer at " said
            if (bad) { print bad; exit 1 }
            print "counted 1 to " m ", said " m " at " said ", praised at " praised ", next game at " next_game
        }'
