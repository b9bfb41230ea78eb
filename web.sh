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
# The loading screen's sky and logo, shown by the page until the game's first frame (shell.html).
mkdir -p build/web.new/splash
cp assets/sprites/bg/loading.png assets/sprites/ui/logo.png build/web.new/splash/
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

# What a visitor downloads, as the README's table shows it (its figures come from here).
size_of() { cat "$@" | wc -c; }
gzipped_of() { local f n=0; for f in "$@"; do n=$(( n + $(gzip -9 -c "$f" | wc -c) )); done; echo "$n"; }
human() { awk -v b="$1" 'BEGIN { if (b >= 1048576) printf "%.2f MiB", b / 1048576; else printf "%.0f KiB", b / 1024 }'; }
row() {  # LABEL FILE...
    local label="$1"; shift
    echo "| $label | $(human "$(size_of "$@")") | $(human "$(gzipped_of "$@")") |"
}
(
    cd build/web
    echo "| File | Size | Gzipped (gzip -9) |"
    echo "|---|---|---|"
    row index.wasm index.wasm
    row "index.data (the assets)" index.data
    row index.js index.js
    row index.html index.html
    row "icons/ ($(ls icons | wc -l) PNGs), manifest.webmanifest, sw.js" icons/* manifest.webmanifest sw.js
    row "splash/ (the loading screen's sky and logo, shown first)" splash/*
    languages=$(ls -d voices/*/ | wc -l)
    voices=$(find voices -mindepth 2 -type f -exec cat {} + | wc -c)
    echo "| voices/&lt;code&gt;/ (one language of $languages, fetched when spoken) | $(human $(( voices / languages ))) | (Vorbis) |"
    echo
    echo "The \`.wasm\` and \`.data\` together are $(awk -v b="$(gzipped_of index.wasm index.data)" 'BEGIN { printf "%.2f", b / 1e6 }') MB gzipped, against the test's limit of 4 MB."
)
