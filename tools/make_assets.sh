#!/bin/bash
# SPDX-License-Identifier: MIT
# Regenerates every asset of the game from the sources in tools/.
# Needs (Debian 12): festival festvox-us-slt-hts flite sox libsox-fmt-all
#   librsvg2-bin pngquant imagemagick vorbis-tools fonts-quicksand fonts-sil-andika python3
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/make_voices.sh"
"$here/make_sounds.sh"
python3 "$here/make_sprites.py"
"$here/make_fonts.sh"
python3 "$here/write_manifest.py"
du -sh "$here/../assets"
