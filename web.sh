#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for the browser into build/web/: index.html, index.js, index.wasm and
# index.data (the packed assets), the web app manifest and its icons, and the service worker
# (sw.js) that keeps them for offline play. Serve that folder and open index.html, e.g.:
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
cmake --preset web "${fresh[@]}" -DNUMBERS_WEB_SDL_PREFIX:PATH="$prefix" >/dev/null
cmake --build build/web-cmake -j"$(nproc)"
# Assembled aside and moved in whole, so a server of build/web/ never hands out half a build.
rm -rf build/web.new
mkdir -p build/web.new/icons
cp build/web-cmake/web/index.{html,js,wasm,data} web/manifest.webmanifest build/web.new/
cp data/icons/web/*.png build/web.new/icons/
# Each language's voices, fetched by the page when it speaks that language (shell.html).
mkdir -p build/web.new/voices
: > build/web.new/voices/clips.txt
for dir in assets/sounds/??/; do
    code=$(basename "$dir")
    cp -r "$dir" "build/web.new/voices/$code"
    (cd "$dir" && find . -name '*.ogg' | sed "s|^\./|$code |; s|\.ogg\$||" | sort) >> build/web.new/voices/clips.txt
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web-cmake/CMakeCache.txt)
node web/stamp_build.mjs build/web.new "$version" >/dev/null
rm -rf build/web
mv build/web.new build/web
echo "web.sh: the page is in build/web/" >&2
