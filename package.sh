#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package build/deb/numbers_VERSION_ARCH.deb with Debian's own build flags
# (-O2, every hardening feature), the binary in /usr/games and the data in /usr/share/games/numbers.
# Install it with: sudo apt-get install ./build/deb/numbers_*.deb
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
numbers_need_packages "${NUMBERS_BUILD_PACKAGES[@]}" "${NUMBERS_PACKAGE_PACKAGES[@]}"
# Two builds of one commit give the same bytes: every date in the package is the last commit's
# (SOURCE_DATE_EPOCH, which cpack honours; outside a git checkout, this version's release
# date), the compressed manual page and changelog carry no time stamp (gzip -n), and the
# source path is mapped away, so the binary names no folder of this machine.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null ||
        date -u -d "$(sed -n 's/^ *set(NUMBERS_RELEASE_DATE "\([0-9-]*\)".*/\1/p' CMakeLists.txt) 12:00" +%s)"
fi
export SOURCE_DATE_EPOCH
# Debian's flags for a package build, with every hardening feature (bindnow: full RELRO), and
# the stack clash and control-flow protections Debian 12's dpkg does not add yet, where the
# compiler has them.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
for flag in -fstack-clash-protection -fcf-protection; do
    if echo 'int main() { return 0; }' | "${CXX:-c++}" -x c++ "$flag" -Werror -o /dev/null - 2>/dev/null; then
        cxxflags="$cxxflags $flag"
    fi
done
cmake --preset deb -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/deb -j"$(nproc)"
rm -f build/deb/numbers_*.deb
# cpack talks of its steps on standard error; only a failure shows them.
if ! (cd build/deb && cpack -G DEB >cpack.log 2>&1); then
    cat build/deb/cpack.log >&2
    exit 1
fi
# cpack counts each folder at the size its file system gives it (a block on ext4, a few bytes
# on tmpfs), so Installed-Size, and with it the package's bytes, would depend on where it was
# built. The package is laid out again with the size counted from its files as
# dpkg-gencontrol counts it: each file and link in KiB rounded up, one KiB for each folder.
deb="$(ls build/deb/numbers_*.deb)"
stage=build/deb/relayout
rm -rf "$stage"
dpkg-deb -R "$deb" "$stage"
size="$(cd "$stage" && find . -path ./DEBIAN -prune -o ! -name . -printf '%y %s\n' |
    awk '$1 == "f" || $1 == "l" { n += int(($2 + 1023) / 1024); next } { n += 1 } END { print n }')"
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$stage/DEBIAN/control"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zgzip -b "$stage" "$deb" >/dev/null
rm -rf "$stage"
echo "$deb"
