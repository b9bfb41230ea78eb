#!/bin/bash
# SPDX-License-Identifier: MIT
# Copies the UI font (Quicksand Bold, SIL OFL 1.1, Debian package fonts-quicksand)
# and its licence into assets/fonts/.
set -euo pipefail
. "$(cd "$(dirname "$0")/.." && pwd)/scripts/deps.sh"
numbers_need_packages "${NUMBERS_FONT_PACKAGES[@]}"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/assets/fonts"
cp /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf "$root/assets/fonts/Quicksand-Bold.ttf"
cp /usr/share/doc/fonts-quicksand/copyright "$root/assets/fonts/Quicksand-LICENSE.txt"
echo "fonts: Quicksand-Bold.ttf"
