#!/bin/bash
# SPDX-License-Identifier: MIT
# Synthesises every spoken clip of the game from tools/voices/phrases.tsv.
#   female: festival + festvox-us-slt-hts (HTS, 32 kHz, full-band, smooth)
#   male:   flite "rms" voice, slightly slowed for small listeners
# Output: assets/sounds/<path>.ogg  (mono 22050 Hz Vorbis, trimmed, one loudness)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="$root/assets/sounds"
. "$here/audio_lib.sh"

# Synthesis settings (kept here so every clip can be rebuilt exactly)
FEMALE_RATE_NUMBERS=0.85   # HTS speaking rate for number words: slow and clear
FEMALE_RATE_PHRASES=0.92   # HTS speaking rate for praise / encouragement
FEMALE_HALFTONES=1.0       # HTS pitch lift in half-tones: a little brighter
MALE_STRETCH_NUMBERS=1.15  # flite duration_stretch for number words
MALE_STRETCH_PHRASES=1.08  # flite duration_stretch for phrases
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT

synth() { # voice text out.wav kind(numbers|phrases)
  local rate stretch
  if [[ "$4" == numbers ]]; then rate=$FEMALE_RATE_NUMBERS; stretch=$MALE_STRETCH_NUMBERS
  else rate=$FEMALE_RATE_PHRASES; stretch=$MALE_STRETCH_PHRASES; fi
  case "$1" in
    female) printf '%s\n' "$2" > "$tmp/t.txt"
            text2wave -eval "(voice_cmu_us_slt_arctic_hts)" \
              -eval "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" $rate) (list \"-fm\" $FEMALE_HALFTONES))))" \
              "$tmp/t.txt" -o "$3" ;;
    male)   flite -voice rms --setf duration_stretch=$stretch -t "$2" -o "$3" ;;
    *) echo "unknown voice $1" >&2; exit 1 ;;
  esac
}

n=0
while IFS=$'\t' read -r path voice text; do
  [[ -z "$path" || "$path" == \#* ]] && continue
  kind=phrases; [[ "$path" == voices/* ]] && kind=numbers
  synth "$voice" "$text" "$tmp/raw.wav" "$kind"
  trim_wav "$tmp/raw.wav" "$tmp/trim.wav"
  finish_ogg "$tmp/trim.wav" "$out/$path.ogg"
  n=$((n+1))
done < "$here/voices/phrases.tsv"
echo "voices: $n clips written to assets/sounds"
