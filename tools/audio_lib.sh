# SPDX-License-Identifier: MIT
# Shared audio finishing steps, sourced by make_voices.sh and make_sounds.sh.
# Every clip leaves here mono, 22050 Hz, Vorbis, trimmed and at one loudness.

# repeatable mode: fixed seeds for noise and dither, so rebuilds are byte-identical
export SOX_OPTS="-R"
TARGET_RMS_DB=${TARGET_RMS_DB:--17}   # common RMS level of every clip (dBFS)
OGG_QUALITY=${OGG_QUALITY:-3}

# trim_wav IN OUT : drop leading/trailing silence, add tiny anti-click fades
trim_wav() {
  local mid="${2%.wav}.mid.wav"
  sox "$1" -r 22050 -c 1 -b 16 "$mid" \
    highpass 50 \
    silence 1 0.02 0.5% reverse silence 1 0.005 0.02% reverse
  sox "$mid" "$2" fade t 0.004 -0 0.03
  rm -f "$mid"
}

# rms_db FILE : RMS level in dBFS
rms_db() {
  sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}

# gain_effect DB : the sox effect for a gain of DB. A lift is limited (gain -l) so loud
# transients never clip; a cut needs no limiter, and sox's gain reads "-l -7" wrongly (the
# clip came out 3 dB too quiet instead of 7), so it is given alone.
gain_effect() {
  if awk -v g="$1" 'BEGIN { exit !(g > 0) }'; then echo "gain -l $1"; else echo "gain $1"; fi
}

# finish_ogg IN OUT [RMS_DB] : bring IN to the common loudness and write OUT (.ogg)
finish_ogg() {
  local in="$1" out="$2" target="${3:-$TARGET_RMS_DB}"
  local rms gain
  rms=$(rms_db "$in")
  gain=$(awk -v t="$target" -v r="$rms" 'BEGIN { printf "%.2f", t - r }')
  mkdir -p "$(dirname "$out")"
  local lev="${out%.ogg}.lev.wav"
  sox "$in" -r 22050 -c 1 -b 16 "$lev" $(gain_effect "$gain")
  # the limiter lowers a peaky clip's RMS: one more pass brings it back to the target
  rms=$(rms_db "$lev")
  gain=$(awk -v t="$target" -v r="$rms" 'BEGIN { d = t - r; printf "%.2f", (d > 0.3 || d < -0.3) ? d : 0 }')
  if [[ "$gain" != 0.00 ]]; then
    sox "$lev" "$lev.2.wav" $(gain_effect "$gain") && mv "$lev.2.wav" "$lev"
  fi
  # oggenc with a fixed stream serial: rebuilding gives byte-identical files
  oggenc -Q -q "$OGG_QUALITY" --serial 4242 --discard-comments -o "$out" "$lev"
  rm -f "$lev"
}
