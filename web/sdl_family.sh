#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds SDL2, SDL2_image, SDL2_mixer and SDL2_ttf (with FreeType) for the browser from
# Debian's own source packages, with Debian's emscripten. Debian ships none of them built
# for emscripten, and emscripten's own SDL ports download at build time, which we do not do.
#
# The result is cached outside the tree, keyed by the versions of the desktop -dev packages
# (the same sources the desktop build uses), so a second build only checks the stamp:
#   ${XDG_CACHE_HOME:-~/.cache}/numbers-web/sdl-<key>/prefix/{include,lib}
# Prints the prefix on stdout; everything else goes to stderr.
#
# The source comes through a private APT configuration (its own deb-src lists, made from
# the machine's Debian entries, and its own package lists under the cache), so the
# machine's APT sources are not changed.
set -euo pipefail

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/numbers-web"
# The desktop packages whose sources we build, each with its source package and version.
binaries=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev)
declare -A version
key=""
for bin in "${binaries[@]}"; do
    line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$bin" 2>/dev/null) || {
        echo "sdl_family: $bin is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
    src=${line% *}; version[$src]=${line#* }
    key+="${src}_${version[$src]};"
done
emver=$(emcc --version 2>/dev/null | head -1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/')
key+="emscripten_${emver};recipe_$(sha256sum "$0" | cut -c1-12)"
hash=$(printf '%s' "$key" | sha256sum | cut -c1-16)
dir="$cache_root/sdl-$hash"
prefix="$dir/prefix"
if [ -f "$dir/done" ]; then
    echo "$prefix"
    exit 0
fi
# Two builds at once on one machine (two checkouts, one cache) would delete each other's
# half-built tree: one builds, the others wait for it and take its result.
mkdir -p "$cache_root"
exec 9>"$cache_root/lock"
flock 9
if [ -f "$dir/done" ]; then
    echo "$prefix"
    exit 0
fi

echo "sdl_family: building the SDL family for the browser into $dir (once per machine)" >&2
rm -rf "$dir"
mkdir -p "$dir/src" "$dir/build" "$prefix"
printf '%s\n' "$key" | tr ';' '\n' > "$dir/versions.txt"

# Private APT: the machine's own Debian archive entries (the same mirror or snapshot and
# suites its -dev packages came from) turned into source entries, with our own lists.
apt_dir="$cache_root/apt"
rm -rf "$apt_dir/sources.list.d"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
# One-line entries: those not signed by another vendor's key.
{ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    awk '/^[ \t]*deb[ \t]/ && (!/signed-by=/ || /debian-archive-keyring/) { sub(/deb/, "deb-src"); print }' \
    > "$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas signed by Debian's archive key; other vendors' archives have no sources.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /debian-archive-keyring/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' \
        "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
if ! grep -qs . "$apt_dir/sources.list" "$apt_dir/sources.list.d/"*.sources; then
    echo "sdl_family: the machine's APT sources name no Debian archive to take the sources from" >&2
    exit 1
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
          -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" update -qq >&2
(
    cd "$dir/src"
    for src in "${!version[@]}"; do
        # The exact version the desktop build uses; the archive's newest if it has moved on.
        apt-get "${apt_opts[@]}" source -qq --only-source "$src=${version[$src]}" >&2 ||
            apt-get "${apt_opts[@]}" source -qq --only-source "$src" >&2
    done
)
srcdir() { find "$dir/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
# Release's own flags (-O3 -DNDEBUG) build the libraries. Nothing goes in CMAKE_C_FLAGS: the
# configure checks' hundreds of test programs are linked with those too, and an optimised
# emcc link is slower (SDL2's configure took 194 s with -O2 there, 164 s without, on one core).
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -Wno-dev)
build() {  # name source-dir cmake-args...
    local name=$1 src=$2; shift 2
    echo "sdl_family: $name" >&2
    emcmake cmake -S "$src" -B "$dir/build/$name" "${common[@]}" "$@" > "$dir/build/$name.log" 2>&1 &&
        cmake --build "$dir/build/$name" -j"$jobs" >> "$dir/build/$name.log" 2>&1 &&
        cmake --install "$dir/build/$name" >> "$dir/build/$name.log" 2>&1 ||
        { tail -40 "$dir/build/$name.log" >&2; echo "sdl_family: $name failed (log: $dir/build/$name.log)" >&2; exit 1; }
}

build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# No threads: the page runs without SharedArrayBuffer, so it works from any static host.
build SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
# PNG through the stb decoder inside SDL_image, SVG through its nanosvg: no libpng or zlib.
build SDL2_image "$(srcdir libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Its installed config asks for libpng whenever PNG is on, though the stb backend links none.
sed -i 's/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
# OGG through stb_vorbis inside SDL_mixer, WAV built in: no libogg or libvorbis.
build SDL2_mixer "$(srcdir libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
build SDL2_ttf "$(srcdir libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

rm -rf "$dir/build" "$dir/src"   # the sources and objects are not needed again
touch "$dir/done"
echo "$prefix"
