#!/bin/bash
# SPDX-License-Identifier: MIT
# Regenerates every asset of the game from the sources in tools/.
# Each tool installs (as root) or names the Debian packages of its list in scripts/deps.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/make_voices.sh"
"$here/make_sounds.sh"
python3 "$here/make_sprites.py"
"$here/make_fonts.sh"
python3 "$here/write_manifest.py"
du -sh "$here/../assets"
