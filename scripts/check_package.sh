#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what the packaging can let go stale: builds the Debian package (package.sh),
# installs the same build into a temporary prefix, validates the desktop entry, AppStream
# and the manual page there, runs the installed binary headless from outside the source
# tree, and inspects the .deb: lintian, hardening-check, and a second build from a copy of the
# tree in another folder, which must give the same bytes. With NUMBERS_CHECK_DEB_INSTALL=1, as root on a machine that
# may be changed (CI's), it also installs the .deb with apt-get, runs the game and purges it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
numbers_need_packages "${NUMBERS_CHECK_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

fail() {
    echo "check_package: $*" >&2
    exit 1
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Both builds take their dates from the last commit (package.sh falls back to the release
# date where there is no git, as in the copy below).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch="$(git log -1 --format=%ct 2>/dev/null)"; then
    export SOURCE_DATE_EPOCH="$epoch"
fi

echo "== the package build"
./package.sh >"$tmp/package.log" 2>&1 || { cat "$tmp/package.log" >&2; fail "package.sh failed"; }
src="$PWD"
deb="$(ls "$src"/build/deb/numbers_*.deb)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/deb/CMakeCache.txt)"
app_id="$(sed -n 's/^ *set(NUMBERS_APP_ID "\([^"]*\)".*/\1/p' CMakeLists.txt)"
[ -n "$version" ] && [ -n "$app_id" ] || fail "cannot read the version or the application id"
prefix="$tmp/usr"
cmake --install build/deb --prefix "$prefix" >/dev/null
# The package's font is a relative link to fonts-quicksand's copy, which the package depends
# on; under the temporary prefix, which stands for /usr, that copy is linked in at its place.
system_font="$(sed -n 's/^NUMBERS_SYSTEM_FONT:FILEPATH=//p' build/deb/CMakeCache.txt)"
if [ -n "$system_font" ]; then
    [ -f "$system_font" ] || fail "the system font $system_font is missing (its package is not installed)"
    mkdir -p "$(dirname "$prefix/${system_font#/usr/}")"
    ln -s "$system_font" "$prefix/${system_font#/usr/}"
    [ -e "$prefix/share/games/numbers/assets/fonts/$(basename "$system_font")" ] ||
        fail "the installed font link does not lead to $system_font"
fi

echo "== the install tree"
for f in games/numbers share/games/numbers/assets/sprites share/games/numbers/assets/sounds \
         share/games/numbers/assets/fonts share/doc/numbers/LICENSES.md \
         "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         share/man/man6/numbers.6.gz share/doc/numbers/copyright share/doc/numbers/changelog.gz \
         "share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -e "$prefix/$f" ] || fail "the install has no $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size x $size PNG"
done

echo "== desktop entry, AppStream, manual page"
desktop="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$desktop"
grep -qx 'Categories=Game;Education;KidsGame;' "$desktop" || fail "the desktop entry's categories changed"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo"
# Every OARS 1.1 attribute is declared, so no software centre guesses one.
for attr in violence-cartoon violence-fantasy violence-realistic violence-bloodshed violence-sexual \
            violence-desecration violence-slavery violence-worship drugs-alcohol drugs-narcotics drugs-tobacco \
            sex-nudity sex-themes sex-homosexuality sex-prostitution sex-adultery sex-appearance \
            language-profanity language-humor language-discrimination social-chat social-info social-audio \
            social-location social-contacts money-purchasing money-gambling money-advertising; do
    grep -q "<content_attribute id=\"$attr\">[a-z]*</content_attribute>" "$metainfo" ||
        fail "AppStream does not declare the OARS attribute $attr"
done
grep -q '<project_license>MIT AND ' "$metainfo" || fail "AppStream's project licence does not start with the code's MIT"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "AppStream has no release $version"
for shot in $(sed -n 's|.*<image[^>]*>.*/\([^/<]*\.png\)</image>.*|\1|p' "$prefix/share/metainfo/$app_id.metainfo.xml"); do
    [ -f "data/screenshots/$shot" ] || fail "AppStream names the screenshot $shot, which data/screenshots/ lacks"
done
man_warnings="$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/numbers.6.gz" 2>&1 >"$tmp/man.txt")"
[ -z "$man_warnings" ] || fail "the manual page renders with warnings: $man_warnings"
grep -q "numbers $version" "$tmp/man.txt" || fail "the manual page does not name version $version"
lexgrog "$prefix/share/man/man6/numbers.6.gz" >/dev/null || fail "the manual page's NAME section cannot be read"
# The manual page documents every option the game's --help lists.
for opt in $("build/deb/game/numbers" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
    grep -q -- "^ *$opt\b" "$tmp/man.txt" || fail "the manual page does not document $opt"
done

# The installed game, started as its desktop entry starts it, from outside the source tree,
# with a home of its own: it finds its assets from the prefix and leaves the player's
# settings alone in headless runs.
run_installed() {  # BINARY
    local bin="$1" home="$tmp/home"
    mkdir -p "$home"
    [ "$(cd / && env -i HOME="$home" PATH=/usr/bin:/bin "$bin" --version)" = "numbers $version" ] ||
        fail "$bin --version does not print \"numbers $version\""
    (cd / && env -i HOME="$home" PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy \
        "$bin" --headless --frames 300 --trace "$tmp/trace.jsonl")
    grep -q '"type":"scene","name":"MenuScene"' "$tmp/trace.jsonl" || fail "$bin never reached the menu"
    if grep -q '"type":"error"' "$tmp/trace.jsonl"; then
        grep '"type":"error"' "$tmp/trace.jsonl" >&2
        fail "$bin logged errors"
    fi
    [ -z "$(ls -A "$home")" ] || fail "a headless run of $bin wrote into the home folder"
}

zcat "$prefix/share/doc/numbers/changelog.gz" >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"

echo "== the installed binary, from /"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = "$prefix/games/numbers" ] || fail "the desktop entry starts \"$exec_line\", not the installed binary"
run_installed "$exec_line"

echo "== the package"
dpkg-deb -I "$deb"
dpkg-deb -c "$deb" >"$tmp/contents.txt"
depends="$(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libstdc++6 libc6 fonts-quicksand; do
    grep -q "\b$lib\b" <<<"$depends" || fail "the package does not depend on $lib"
done
! grep -q -- '-dev\b' <<<"$depends" || fail "the package depends on a -dev package: $depends"
for f in ./usr/games/numbers ./usr/share/games/numbers/assets/sprites/ "./usr/share/applications/$app_id.desktop" \
         "./usr/share/metainfo/$app_id.metainfo.xml" ./usr/share/man/man6/numbers.6.gz ./usr/share/doc/numbers/copyright; do
    grep -q " $f\$" "$tmp/contents.txt" || fail "the package lacks $f"
done
awk '{print $6}' "$tmp/contents.txt" | grep -v '^\./usr/' | grep -vx '\./' && fail "the package installs outside /usr"
awk '{print $2}' "$tmp/contents.txt" | grep -vx root/root && fail "the package has files not owned by root"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/numbers >"$tmp/numbers.bin"
grep -q -a -F "$src" "$tmp/numbers.bin" && fail "the packaged binary names the source folder $src"
for f in manifest.txt LICENSES.md fonts/Quicksand-LICENSE.txt; do
    grep -q " ./usr/share/games/numbers/assets/$f\$" "$tmp/contents.txt" && fail "the package holds assets/$f, which the game never reads"
done
grep -q " ./usr/share/doc/numbers/LICENSES.md\$" "$tmp/contents.txt" || fail "the package lacks the assets' licence list"
readelf -S "$tmp/numbers.bin" | grep -q '\.comment' && fail "the packaged binary keeps its .comment section"

echo "== hardening-check"
# Debian 12's glibc start files carry no CET marking, so the linker leaves it off every
# program, ours (built with -fcf-protection) too: that one check is not asked of the binary.
hardening-check --nocfprotection "$tmp/numbers.bin" || fail "hardening-check failed"

echo "== lintian"
# Errors, warnings and information tags (shown with --display-info) fail; the tags the package
# explains are in data/lintian-overrides.
# Debian 12's lintian leaves a temporary folder (mldbm-elf-*) behind: it goes in ours.
TMPDIR="$tmp" lintian --display-info --fail-on error,warning,info "$deb" || fail "lintian found problems"

echo "== a second build from a copy elsewhere: the same bytes"
copy="$tmp/copy-of-the-tree"
mkdir "$copy"
if git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | xargs -0 cp -P --parents -t "$copy" 2>/dev/null || true
else
    tar --exclude=./build -cf - . | tar -C "$copy" -xf -
fi
"$copy/package.sh" >"$tmp/package2.log" 2>&1 || { cat "$tmp/package2.log" >&2; fail "the second package build failed"; }
deb2="$(ls "$copy"/build/deb/numbers_*.deb)"
if ! cmp -s "$deb" "$deb2"; then
    dpkg-deb -c "$deb2" >"$tmp/contents2.txt"
    diff "$tmp/contents.txt" "$tmp/contents2.txt" >&2 || true
    dpkg-deb --fsys-tarfile "$deb2" | tar -xO ./usr/games/numbers | cmp - "$tmp/numbers.bin" >&2 || true
    fail "two builds of the same tree gave different packages"
fi
rm -rf "$copy"

if [ "${NUMBERS_CHECK_DEB_INSTALL:-0}" = 1 ]; then
    echo "== apt-get install, run, purge"
    [ "$(id -u)" -eq 0 ] || fail "installing the package needs root"
    ! dpkg-query -W numbers >/dev/null 2>&1 || fail "a numbers package is installed already; remove it first"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
    dpkg -L numbers >"$tmp/installed.txt"
    cmp -s /usr/share/games/numbers/assets/fonts/Quicksand-Bold.ttf assets/fonts/Quicksand-Bold.ttf ||
        fail "the installed game's font is not the bundled one"
    run_installed "$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")"
    [ "$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")" = /usr/games/numbers ] ||
        fail "the installed desktop entry does not start /usr/games/numbers"
    DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq numbers >/dev/null
    ! dpkg-query -W -f='${Status}' numbers 2>/dev/null | grep -q installed || fail "numbers is still installed"
    while read -r path; do
        [ -f "$path" ] || [ -L "$path" ] && fail "$path is left after the purge"
    done <"$tmp/installed.txt"
    [ ! -e /usr/share/games/numbers ] || fail "/usr/share/games/numbers is left after the purge"
fi
echo "check_package: passed"
