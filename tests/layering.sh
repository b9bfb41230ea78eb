#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The boundaries between the game's layers, read from the includes (quoted or angled,
# written from the tree's root or relative to the including file):
#  - the engine includes nothing of the game;
#  - presentation/ includes only itself, ads/ only itself; app/ includes itself, presentation/
#    and ads/ (presentation sits below the app frame, the ads beside it);
#  - a game includes its own folder, presentation/, and of app/ only the frame API (frame.h),
#    the scene recipes (recipes.h) and the asset families (asset_family.h): never the ads,
#    never another game; and what it includes counts with what those headers include in
#    turn, so nothing beyond the frame API (the two headers frame.h presents, numbers.h and
#    static_arrays.h, included) reaches a game through another header;
#  - nothing in game/ includes test support.
# Usage: layering.sh [ROOT] (the tree to check; this repository by default).
set -u
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"
bad=0
report() { echo "$1"; bad=1; }

game_api=" game/app/frame.h game/app/recipes.h game/app/asset_family.h "
# Of app/, what a game may reach through the frame API's own includes.
game_api_behind="$game_api game/app/numbers.h game/app/static_arrays.h "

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

# Every file's includes within the tree: incs[file] holds "line<TAB>include<TAB>target" lines.
declare -A incs
files=()
while IFS= read -r -d '' src; do
    src="${src#./}"
    files+=("$src")
    list=""
    while IFS=$'\t' read -r line inc; do
        target_of "$src" "$inc"
        check "$src" "$line" "$inc" "$target"
        list+="$line"$'\t'"$inc"$'\t'"$target"$'\n'
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$src" |
             sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1\t\2/')
    incs[$src]="$list"
done < <(find engine game \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null)

# A game's file, through the headers it includes: every header reached from a direct include
# must be one a game may reach (its own folder, presentation/, the frame API and what the API
# presents); the report names the direct include it came through.
reach_check() {
    local src="$1" line="$2" inc="$3" via="$4" reached="$5" from="$6" by="$7" to
    folder_of "$reached"; to="$folder"
    if [[ $to == "$from" || $to == presentation ]]; then return 0; fi
    if [[ $to == app && $game_api_behind == *" $reached "* ]]; then return 0; fi
    report "game $from reaches $reached (included by $by) through $via: $src:$line: $inc"
}

for src in "${files[@]}"; do
    [[ $src == game/* ]] || continue
    folder_of "$src"; from="$folder"
    case "$from" in -|scenes|presentation|ads|app) continue ;; esac
    while IFS=$'\t' read -r line inc target; do
        [[ -n $line && $target == game/* && -n ${incs[$target]+x} ]] || continue
        # Walk what this include brings in, each header once.
        declare -A seen=()
        queue=("$target")
        seen[$target]=1
        while ((${#queue[@]})); do
            cur="${queue[0]}"
            queue=("${queue[@]:1}")
            while IFS=$'\t' read -r _ _ next; do
                [[ -n $next && $next == game/* && -z ${seen[$next]+x} ]] || continue
                seen[$next]=1
                reach_check "$src" "$line" "$inc" "$target" "$next" "$from" "$cur"
                [[ -n ${incs[$next]+x} ]] && queue+=("$next")
            done <<<"${incs[$cur]}"
        done
        unset seen
    done <<<"${incs[$src]}"
done

exit $bad
