#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The boundaries between the game's layers, read from the includes (quoted or angled,
# written from the tree's root or relative to the including file):
#  - the engine includes nothing of the game;
#  - presentation/ includes only itself, ads/ only itself; app/ includes itself, presentation/
#    and ads/ (presentation sits below the app frame, the ads beside it);
#  - a game includes its own folder, presentation/, and of app/ only the frame API (frame.h),
#    the scene recipes (recipes.h) and the asset families (asset_family.h): never the ads,
#    never another game;
#  - nothing in game/ includes test support.
# Usage: layering.sh [ROOT] (the tree to check; this repository by default).
set -u
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"
bad=0
report() { echo "$1"; bad=1; }

game_api=" game/app/frame.h game/app/recipes.h game/app/asset_family.h "

# Sets target to the file of the tree that an include in $1 names ($2), relative to the
# root; empty for a header from outside the tree. A quoted name is looked for beside the
# including file first, as the compiler does; then from the root, which is on the include
# path. (Plain bash, no subprocess: this runs once per include.)
target=""
target_of() {
    local from="$1" inc="$2" dir="${1%/*}" path p
    local -a parts out=()
    target=""
    if [[ -e "$dir/$inc" ]]; then path="$dir/$inc"
    elif [[ $inc == game/* ]]; then path="$inc"
    else return 0
    fi
    IFS=/ read -ra parts <<<"$path"
    for p in "${parts[@]}"; do
        case "$p" in
        ''|.) ;;
        ..) ((${#out[@]})) && unset 'out[${#out[@]}-1]' ;;
        *) out+=("$p") ;;
        esac
    done
    local IFS=/
    target="${out[*]}"
}

# game/<folder>/... -> folder; anything else of game/ (main.cpp) -> "-".
folder=""
folder_of() {
    local p="${1#game/}"
    if [[ $p == */* ]]; then folder="${p%%/*}"; else folder="-"; fi
}

check() {
    local src="$1" line="$2" inc="$3" target="$4" from to
    if [[ $src == game/* ]] && [[ $inc == support/* || $inc == engine/testing/* || $target == tests/* ]]; then
        report "the game includes test support: $src:$line: $inc"
        return
    fi
    [[ $target == game/* ]] || return 0
    if [[ $src == engine/* ]]; then
        report "engine includes the game: $src:$line: $inc"
        return
    fi
    folder_of "$src"; from="$folder"
    folder_of "$target"; to="$folder"
    case "$from" in
    -|scenes) ;;  # the executable and the scenes sit on top of everything
    presentation|ads)
        [[ $to == "$from" ]] || report "$from/ includes $to/ (it sits below the app frame): $src:$line: $inc" ;;
    app)
        case " app presentation ads " in *" $to "*) ;; *) report "the app frame includes $to/: $src:$line: $inc" ;; esac ;;
    *)
        if [[ $to == "$from" || $to == presentation ]]; then :
        elif [[ $game_api == *" $target "* ]]; then :
        elif [[ $to == app ]]; then report "game $from includes $target, not the frame API (app/frame.h): $src:$line: $inc"
        else report "game $from includes $to/: $src:$line: $inc"
        fi ;;
    esac
}

while IFS= read -r -d '' src; do
    src="${src#./}"
    while IFS=$'\t' read -r line inc; do
        target_of "$src" "$inc"
        check "$src" "$line" "$inc" "$target"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$src" |
             sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1\t\2/')
done < <(find engine game \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null)

exit $bad
