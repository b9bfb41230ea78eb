#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for the browser into build/web/: index.html, index.js, index.wasm and
# index.data (the packed assets). Serve that folder and open index.html, for example:
#   python3 -m http.server -d build/web 8000 --bind 127.0.0.1   # then http://127.0.0.1:8000/
# Needs Debian's emscripten and dpkg-dev (installed here when run as root). The SDL family
# for the browser is built once from Debian's source packages and cached outside the tree
# (web/sdl_family.sh).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
numbers_need_packages "${NUMBERS_BUILD_PACKAGES[@]}" "${NUMBERS_WEB_PACKAGES[@]}"
export NODE_PATH=/usr/share/nodejs  # em++ runs node tools at -O1 and above
prefix=$(bash web/sdl_family.sh)
# A new SDL family (other Debian versions) is a new prefix: configure afresh, so no path
# into the old one stays in CMake's cache.
fresh=()
cache=build/web-cmake/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qxF "NUMBERS_WEB_SDL_PREFIX:PATH=$prefix" "$cache"; then fresh=(--fresh); fi
cmake --preset web "${fresh[@]}" -DNUMBERS_WEB_SDL_PREFIX:PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/web-cmake -j"$(nproc)"
rm -rf build/web
mkdir -p build/web
cp build/web-cmake/web/index.{html,js,wasm,data} build/web/
echo "web.sh: the page is in build/web/" >&2
