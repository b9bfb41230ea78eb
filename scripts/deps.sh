# SPDX-License-Identifier: MIT
# Installs the Debian packages a build needs when they are missing (sourced by play.sh and test.sh).
# As root it installs them with apt-get; otherwise it names the command to run.
numbers_need_packages() {
    local missing=()
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

NUMBERS_BUILD_PACKAGES=(g++ cmake make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev)
# git: the licence-line test lists the tracked files and makes a scratch repository.
NUMBERS_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev sox libsox-fmt-all python3 git)
# test.sh clang and asan: the second compiler (Debian 12's clang is clang 14) and its
# sanitizer runtimes, which clang only recommends, and llvm for llvm-symbolizer, without which
# the sanitizers' reports carry bare addresses.
NUMBERS_CLANG_PACKAGES=(clang libclang-rt-14-dev llvm)
# package.sh: dpkg-shlibdeps and dpkg-buildflags (dpkg-dev), file, which cpack's DEB generator
# uses, and fonts-quicksand, whose font the package links to (the deb preset's NUMBERS_SYSTEM_FONT).
NUMBERS_PACKAGE_PACKAGES=(dpkg-dev file fonts-quicksand)
# scripts/check_package.sh: the validators of the desktop entry, AppStream and the manual page,
# Debian's package checker, hardening-check (devscripts) and readelf (binutils).
NUMBERS_CHECK_PACKAGES=(desktop-file-utils appstream man-db groff-base lintian devscripts binutils)
# tools/make_voices.sh: the speech synthesisers and voices of every language, and the audio
# tools (tools/README.md). pocketsphinx checks English clips by ear (tools/README.md).
NUMBERS_VOICE_PACKAGES=(festival festvox-us-slt-hts festvox-suopuhe-lj festvox-suopuhe-mv
    festvox-czech-dita festvox-czech-machac festvox-ca-ona-hts festvox-ru festvox-italp16k
    festvox-itapc16k htsengine flite espeak-ng sox libsox-fmt-all vorbis-tools python3
    pocketsphinx pocketsphinx-en-us)
# tools/make_screenshots.sh: pngquant, which makes the screenshots smaller.
NUMBERS_SCREENSHOT_PACKAGES=(pngquant)
# tools/make_sprites.py and tools/make_icons.py: rsvg-convert draws the pictures from their SVG
# (with the two fonts their digits and labels are set in), pngquant makes the PNGs smaller.
NUMBERS_SPRITE_PACKAGES=(python3 librsvg2-bin pngquant fonts-quicksand fonts-sil-andika)
# tools/make_sounds.sh: sox synthesises and levels the effects, oggenc (vorbis-tools) encodes them.
NUMBERS_SOUND_PACKAGES=(sox libsox-fmt-all vorbis-tools)
# tools/make_fonts.sh: the UI font it copies into the assets.
NUMBERS_FONT_PACKAGES=(fonts-quicksand)
# tools/contact_sheet.py: ImageMagick's montage for the sheet, soxi (sox) for the clips' lengths.
NUMBERS_CONTACT_SHEET_PACKAGES=(python3 imagemagick sox libsox-fmt-all)
# web.sh: Debian's emscripten, and dpkg-dev for apt-get source (the SDL family's sources).
NUMBERS_WEB_PACKAGES=(emscripten dpkg-dev)
# web/ci.sh: the browser test's browser (driven by playwright-core from npm). It also installs
# nodejs and npm (Debian 12's Node.js 18 will do) when no node or npm is on PATH.
NUMBERS_WEB_TEST_PACKAGES=(chromium)
# .ci/run: the sanitizer window run on a real X server, with SDL's software renderer.
NUMBERS_WINDOW_TEST_PACKAGES=(xvfb xauth)
# bench/measure.py: a window on Xvfb, a sound server with a null sink, TuxMath to compare
# with, and the X libraries it clicks through.
NUMBERS_MEASURE_PACKAGES=(python3 xvfb xauth pulseaudio tuxmath libx11-6 libxtst6)
