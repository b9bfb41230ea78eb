#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The boundaries between the game's layers, read from the includes:
#  - the engine includes nothing of the game;
#  - the app frame (app/, presentation/, ads/) includes no game and not the scenes;
#  - a game includes the frame and its own folder only;
#  - nothing in game/ includes test support.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
frame="app presentation ads"
bad=0
report() { echo "$1"; bad=1; }

while IFS= read -r line; do report "engine includes the game: $line"; done \
    < <(grep -rn '#include "game/' engine || true)

for f in $frame; do
    while IFS= read -r line; do
        inc=$(sed -E 's/.*#include "game\/([^/]+)\/.*/\1/' <<<"$line")
        case " $frame " in *" $inc "*) ;; *) report "the frame includes $inc: $line" ;; esac
    done < <(grep -rn '#include "game/' "game/$f" || true)
done

for dir in game/*/; do
    g=$(basename "$dir")
    case " $frame scenes " in *" $g "*) continue ;; esac
    while IFS= read -r line; do
        inc=$(sed -E 's/.*#include "game\/([^/]+)\/.*/\1/' <<<"$line")
        case " $frame $g " in *" $inc "*) ;; *) report "game $g includes $inc: $line" ;; esac
    done < <(grep -rn '#include "game/' "$dir" || true)
done

while IFS= read -r line; do report "the game includes test support: $line"; done \
    < <(grep -rn '#include "support/\|#include "engine/testing/' game || true)

exit $bad
