#!/bin/bash
# SPDX-License-Identifier: MIT
# Synthesises every spoken clip of the game, for each language under tools/voices/<lang>/:
# its phrases.tsv says what to say, its recipe.sh how (the voices and their settings).
#   tools/make_voices.sh [LANG ...]      (default: every language)
# Output: assets/sounds/<path>.ogg for English, assets/sounds/<lang>/<path>.ogg otherwise
# (mono 22050 Hz Vorbis, trimmed without losing a first sound, one loudness), and
# tools/voices/<lang>/onsets.tsv, the onset record tools/check_audio.py checks the clips by.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
. "$here/audio_lib.sh"
. "$root/scripts/deps.sh"
numbers_need_packages "${NUMBERS_VOICE_PACKAGES[@]}"

langs=("$@")
if [[ ${#langs[@]} -eq 0 ]]; then
  for d in "$here"/voices/*/; do langs+=("$(basename "$d")"); done
fi

make_lang() { # LANG : every clip of one language, in a subshell of its own
  local lang="$1" out="$root/assets/sounds" onsets="$here/voices/$1/onsets.tsv"
  [[ "$lang" != en ]] && out="$out/$lang"
  synth_tmp="$(mktemp -d)"; trap 'rm -rf "$synth_tmp"' EXIT
  . "$here/voices/synth_lib.sh"
  . "$here/voices/$lang/recipe.sh"
  : > "$onsets"
  local n=0 path voice text kind
  while IFS=$'\t' read -r path voice text; do
    [[ -z "$path" || "$path" == \#* ]] && continue
    kind=phrases; [[ "$path" == voices/* ]] && kind=numbers
    "render_$voice" "$text" "$synth_tmp/raw.wav" "$kind"
    python3 "$here/trim_clip.py" "$synth_tmp/raw.wav" "$synth_tmp/trim.wav" "$path" "$onsets"
    finish_ogg "$synth_tmp/trim.wav" "$out/$path.ogg"
    n=$((n+1))
  done < "$here/voices/$lang/phrases.tsv"
  echo "voices: $lang: $n clips"
}

# languages render in parallel: each is one festival/espeak process at a time
pids=()
for lang in "${langs[@]}"; do
  [[ -f "$here/voices/$lang/recipe.sh" ]] || { echo "no recipe for $lang" >&2; exit 1; }
  ( make_lang "$lang" ) & pids+=($!)
done
rc=0
for p in "${pids[@]}"; do wait "$p" || rc=1; done
exit $rc
