#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream screenshots, data/screenshots/*.png, made by the game's own --screenshot
# (software renderer, fixed seed, no display) and reduced with pngquant.
# Usage: tools/make_screenshots.sh [NUMBERS_BINARY]   (default: build/dev/game/numbers)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
numbers_need_packages "${NUMBERS_SCREENSHOT_PACKAGES[@]}"
bin="${1:-build/dev/game/numbers}"
out=data/screenshots
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# name  scene  frames: late enough that the intro motion has settled
while read -r name scene frames; do
    "$bin" --screenshot "$out/$name.png" --scene "$scene" --frames "$frames" --window 1280x720 --seed 3
    pngquant --force --skip-if-larger --quality 85-100 --output "$out/$name.png" "$out/$name.png" || true
done <<'LIST'
menu MenuScene 240
puzzle MapShadows 400
counting CountScene 400
shelf ShelfScene 300
balloons PopScene 420
LIST
ls -l "$out"
