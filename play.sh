#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and starts it in a window. Extra arguments go to the game
# (for example --window 800x480 or --fullscreen).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
numbers_need_packages "${NUMBERS_BUILD_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)"
exec ./build/release/game/numbers "$@"
