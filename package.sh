#!/usr/bin/env bash
# Builds the Debian package build/deb/numbers_VERSION_ARCH.deb with Debian's own build flags
# (hardening, -O2), the binary in /usr/games and the data in /usr/share/games/numbers.
# Install it with: sudo apt-get install ./build/deb/numbers_*.deb
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
numbers_need_packages "${NUMBERS_BUILD_PACKAGES[@]}" "${NUMBERS_PACKAGE_PACKAGES[@]}"
# Debian's flags for a package build; the source path is mapped away, so the binary names
# no folder of this machine.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset deb -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/deb -j"$(nproc)"
rm -f build/deb/numbers_*.deb
(cd build/deb && cpack -G DEB >/dev/null)
ls build/deb/numbers_*.deb
