#!/bin/sh
# SPDX-License-Identifier: MIT
# A package with one essential asset missing or broken: every way of running the game exits
# non-zero with one line on standard error naming the file. The cases: a number's picture
# removed, the font removed, the font a link to nowhere (a package whose system font went),
# the font replaced by something that is not a font, cut short, or damaged after its tag;
# and, in a headless run, a picture of the first screen cut short (a window refuses it when
# it decodes it; headless, it is checked whole).
# Usage: missing_asset.sh NUMBERS ASSETS
set -u
numbers=$1 assets=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/numbers-missing-XXXXXX")
trap 'rm -rf "$dir"' EXIT
# The game finds its assets next to its executable.
ln "$numbers" "$dir/numbers" 2>/dev/null || cp "$numbers" "$dir/numbers"
status=0
for case in picture font font-link font-garbage font-cut font-damaged picture-cut; do
    modes="--headless --frames 300|--screenshot $dir/shot.png --frames 300|--frames 300"
    rm -rf "$dir/assets"
    cp -r "$assets" "$dir/assets"
    case $case in
    picture) broken=sprites/numbers/set2/7.png; rm "$dir/assets/$broken" ;;
    font) broken=fonts/Quicksand-Bold.ttf; rm "$dir/assets/$broken" ;;
    font-link) broken=fonts/Quicksand-Bold.ttf; rm "$dir/assets/$broken"
        ln -s /nonexistent/Quicksand-Bold.ttf "$dir/assets/$broken" ;;
    font-garbage) broken=fonts/Quicksand-Bold.ttf; echo "not a font" >"$dir/assets/$broken" ;;
    font-cut) broken=fonts/Quicksand-Bold.ttf; head -c 90000 "$assets/$broken" >"$dir/assets/$broken" ;;
    font-damaged) broken=fonts/Quicksand-Bold.ttf
        { head -c 4 "$assets/$broken"; head -c 90000 /dev/urandom; } >"$dir/assets/$broken" ;;
    picture-cut) broken=sprites/bg/loading.png; modes="--headless --frames 300"
        head -c 3000 "$assets/$broken" >"$dir/assets/$broken" ;;
    esac
    IFS='|'
    # shellcheck disable=SC2086
    set -- $modes
    unset IFS
    for mode in "$@"; do
        rm -f "$dir/shot.png"
        # shellcheck disable=SC2086
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
            "$dir/numbers" $mode >/dev/null 2>"$dir/err"
        code=$?
        lines=$(wc -l <"$dir/err")
        if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "$broken" "$dir/err" || [ -e "$dir/shot.png" ]; then
            echo "$case: numbers $mode: exit $code, $lines lines on stderr:" >&2
            cat "$dir/err" >&2
            status=1
        fi
    done
done
exit $status
