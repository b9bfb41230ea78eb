#!/bin/sh
# SPDX-License-Identifier: MIT
# On the software renderer a frame redraws only what changed, over the scenery composed once:
# a scripted game of a scene, with every frame drawn both that way and whole, must give the
# same picture pixel for pixel in every frame. Usage: damage_frames.sh NUMBERS CASE
set -u
numbers=$1 case=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/numbers-damage-XXXXXX")
trap 'rm -rf "$dir"' EXIT
script=$dir/script.txt
: >"$script"
scene="" seed=1 window=800x500 frames=600
case "$case" in
menu-puzzle)  # a button held and let go, the puzzle's pieces dragged home and one flicked
    window=1280x800 frames=720
    cat >"$script" <<'END'
at 1 press @PuzzleButton
at 1.3 release @PuzzleButton
at 4.2 drag @1(Clone) @1_shadow(Clone) 0.4
at 4.8 drag @2(Clone) @2_shadow(Clone) 0.4
at 5.4 drag @3(Clone) 0,0 0.2
at 6.0 drag @4(Clone) @4_shadow(Clone) 0.4
at 6.6 drag @5(Clone) @5_shadow(Clone) 0.4
at 7.2 drag @6(Clone) @6_shadow(Clone) 0.4
at 7.8 drag @7(Clone) @7_shadow(Clone) 0.4
at 8.4 drag @8(Clone) @8_shadow(Clone) 0.4
at 9.0 drag @9(Clone) @9_shadow(Clone) 0.4
at 9.6 drag @10(Clone) @10_shadow(Clone) 0.4
at 11 tap @OrderButton
END
    ;;
menu-rest-tap)  # the menu still, its backdrop composed, then a tap read in one frame
    window=1280x800 frames=420
    printf 'at 3 press @CountButton\nat 3 release @CountButton\nat 6 tap @item_1\n' >"$script"
    ;;
count)  # every object counted, a wrong board and the right one
    scene=CountScene window=1024x768
    i=1; for t in 2.8 3.1 3.4 3.7 4.0 4.3 4.6 4.9 5.2; do echo "at $t tap @item_$i" >>"$script"; i=$((i + 1)); done
    for b in 1 2 3 4; do echo "at 6.$((b * 2)) tap @board_$b" >>"$script"; done
    ;;
shelf)  # each item dragged onto each board in turn
    scene=ShelfScene frames=900
    for i in 1 2 3; do for j in 1 2 3; do
        echo "at $(( 2 + (i - 1) * 3 + j )) drag @item_$i @shelf_$j 0.5" >>"$script"; done; done
    ;;
pop-balloons) scene=PopScene seed=1 window=800x450 frames=1800
    for t in 2 3 4 5 6 8 10 12 15 18 21; do echo "at $t tap @Balloon(Clone)" >>"$script"; done ;;
pop-fruit) scene=PopScene seed=2 window=800x450 frames=900
    for t in 2 3 4 5 6 8 10 12; do echo "at $t tap @Fall(Clone)" >>"$script"; done ;;
pop-rockets) scene=PopScene seed=3 window=800x450 frames=1800
    for t in 2 3 4 5 6 8 10 12 15 18 21; do echo "at $t tap @Rocket(Clone)" >>"$script"; done ;;
*) echo "no case $case" >&2; exit 2 ;;
esac
set -- --screenshot "$dir/shot.png" --check-damage --seed "$seed" --window "$window" --frames "$frames" \
    --script "$script"
[ -n "$scene" ] && set -- "$@" --scene "$scene"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$numbers" "$@" >"$dir/out" 2>"$dir/err"
code=$?
cat "$dir/out" "$dir/err"
[ "$code" -eq 0 ] || { echo "FAIL: $case: exit $code" >&2; exit 1; }
grep -q " frames drawn by their changes and whole, 0 differing" "$dir/out" || { echo "FAIL: $case" >&2; exit 1; }
