#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs the tests. With "asan", under AddressSanitizer and
# UndefinedBehaviorSanitizer (built by clang); with "clang", built by clang without them.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-dev}"
case "$preset" in
    dev|asan|clang) ;;
    -h|--help)
        echo "usage: ./test.sh [dev|asan|clang]   (dev, the default: gcc, debug, warnings as errors)"
        exit 0;;
    *)
        echo "test.sh: no build \"$preset\" (dev, asan or clang; --help)" >&2
        exit 2;;
esac
source scripts/deps.sh
numbers_need_packages "${NUMBERS_BUILD_PACKAGES[@]}" "${NUMBERS_TEST_PACKAGES[@]}"
if [ "$preset" = clang ] || [ "$preset" = asan ]; then numbers_need_packages "${NUMBERS_CLANG_PACKAGES[@]}"; fi
# Tests need no display and no sound card.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j"$(nproc)"
ctest --preset "$preset"
