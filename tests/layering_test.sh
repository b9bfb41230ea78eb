#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# layering.sh on small trees: a clean one passes, and each kind of crossing fails naming the
# file, written from the root or relative to the including file.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# A tree of empty headers shaped like the game's.
make_tree() {
    rm -rf "$tree"/*
    for f in engine/include/engine/object.h engine/src/world.cpp game/app/frame.h game/app/recipes.h \
             game/app/asset_family.h game/app/numbers.h game/app/menu.cpp game/app/menu_buttons.h \
             game/app/static_arrays.h game/presentation/fades.h game/presentation/measures.h \
             game/ads/display_ads.h game/puzzle/piece.cpp game/puzzle/piece.h game/counting/count.h \
             game/scenes/games.cpp game/main.cpp; do
        mkdir -p "$tree/$(dirname "$f")"
        : >"$tree/$f"
    done
    {
        echo '#include "game/app/frame.h"'
        echo '#include "game/app/recipes.h"'
        echo '#include "../app/asset_family.h"'
        echo '#include "game/presentation/fades.h"'
        echo '#include "piece.h"'
        echo '#include <vector>'
        echo '#include "engine/object.h"'
    } >"$tree/game/puzzle/piece.cpp"
    printf '#include "game/ads/display_ads.h"\n#include "game/presentation/fades.h"\n' >"$tree/game/app/menu.cpp"
    # The frame API presents two headers of app/, and one of those one of presentation/.
    printf '#include "game/app/numbers.h"\n#include "static_arrays.h"\n' >"$tree/game/app/frame.h"
    printf '#include "game/presentation/measures.h"\n' >"$tree/game/app/static_arrays.h"
    printf '#include "game/puzzle/piece.h"\n#include "game/ads/display_ads.h"\n' >"$tree/game/scenes/games.cpp"
}

fail=0
make_tree
if ! out="$(bash "$here/layering.sh" "$tree")"; then echo "a clean tree fails: $out"; fail=1; fi

# file | include line | what the report must name
while IFS='|' read -r file line want; do
    make_tree
    echo "$line" >>"$tree/$file"
    if out="$(bash "$here/layering.sh" "$tree")"; then
        echo "not caught: $line in $file"
        fail=1
    elif [[ $out != *"$want"* || $out != *"$file"* ]]; then
        echo "for $line in $file the report does not name $want and the file: $out"
        fail=1
    fi
done <<'CASES'
game/puzzle/piece.cpp|#include "game/ads/display_ads.h"|includes ads/
game/puzzle/piece.cpp|#include "../ads/display_ads.h"|includes ads/
game/puzzle/piece.h|#  include <game/counting/count.h>|includes counting/
game/puzzle/piece.cpp|#include "../counting/count.h"|includes counting/
game/puzzle/piece.cpp|#include "../puzzle/../counting/count.h"|includes counting/
game/puzzle/piece.cpp|#include "game/app/numbers.h"|not the frame API
game/puzzle/piece.cpp|#include "../app/numbers.h"|not the frame API
game/app/menu.cpp|#include "game/puzzle/piece.h"|the app frame includes puzzle/
game/presentation/fades.h|#include "../app/frame.h"|presentation/ includes app/
game/ads/display_ads.h|#include "game/app/numbers.h"|ads/ includes app/
engine/src/world.cpp|#include "game/app/frame.h"|engine includes the game
game/puzzle/piece.cpp|#include "support/game_harness.h"|test support
game/app/recipes.h|#include "game/app/menu_buttons.h"|reaches game/app/menu_buttons.h
game/app/recipes.h|#include "menu_buttons.h"|reaches game/app/menu_buttons.h
game/app/static_arrays.h|#include "game/ads/display_ads.h"|reaches game/ads/display_ads.h
game/presentation/measures.h|#include "../counting/count.h"|presentation/ includes counting/
CASES
exit $fail
