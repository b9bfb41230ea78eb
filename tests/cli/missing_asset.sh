#!/bin/sh
# SPDX-License-Identifier: MIT
# A package with one essential asset missing: every way of running the game exits non-zero
# with one line on standard error naming the file. Usage: missing_asset.sh NUMBERS ASSETS
set -u
numbers=$1 assets=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/numbers-missing-XXXXXX")
trap 'rm -rf "$dir"' EXIT
# The game finds its assets next to its executable.
ln "$numbers" "$dir/numbers" 2>/dev/null || cp "$numbers" "$dir/numbers"
cp -r "$assets" "$dir/assets"
missing=sprites/numbers/set2/7.png
rm "$dir/assets/$missing"
status=0
for mode in "--headless --frames 300" "--screenshot $dir/shot.png --frames 300" "--frames 300"; do
    # shellcheck disable=SC2086
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
        "$dir/numbers" $mode >/dev/null 2>"$dir/err"
    code=$?
    lines=$(wc -l <"$dir/err")
    if [ "$code" -eq 0 ] || [ "$lines" -ne 1 ] || ! grep -q "$missing" "$dir/err"; then
        echo "numbers $mode: exit $code, $lines lines on stderr:" >&2
        cat "$dir/err" >&2
        status=1
    fi
done
exit $status
