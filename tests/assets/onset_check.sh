#!/bin/bash
# SPDX-License-Identifier: MIT
# tools/check_audio.py fails copies of the packaged clips spoiled the ways that matter: cut
# into the first sound (the old trim took the /f/ of "five"), started in the middle of a
# word, left too quiet, kept behind a long pause or behind a noise floor, or missing.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/tools/check_audio.py"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
bad=0

# noise_before CLIP SECONDS : HOW for spoil, white noise of -55 dBFS RMS (peak -47), the same at every run
# that long before the word, as a voice's noisy silence would be if the trim kept it
noise_before() {
  sox -R -n -r 22050 -c 1 -b 16 "$tmp/noise.wav" synth "$2" whitenoise gain -n -47
  sox "$tmp/noise.wav" "$root/assets/sounds/$1.ogg" "$tmp/spoilt.wav"
  echo "$tmp/spoilt.wav"
}

# spoil CLIP HOW... : a copy of the assets with one clip changed by the sox effects HOW;
# the check must fail and name that clip ("noise S": S seconds of noise before it)
spoil() {
  local clip="$1" why="$2"; shift 2
  rm -rf "$tmp/assets"; mkdir -p "$tmp/assets"
  cp -r "$root/assets/sounds" "$tmp/assets/"
  if [[ $# -eq 0 ]]; then rm "$tmp/assets/sounds/$clip.ogg"
  elif [[ "$1" == noise ]]; then sox "$(noise_before "$clip" "$2")" "$tmp/x.ogg" && mv "$tmp/x.ogg" "$tmp/assets/sounds/$clip.ogg"
  else sox "$root/assets/sounds/$clip.ogg" "$tmp/x.ogg" "$@" && mv "$tmp/x.ogg" "$tmp/assets/sounds/$clip.ogg"; fi
  if python3 "$check" --quiet --assets "$tmp/assets" > "$tmp/out" 2>&1; then
    echo "not caught: $clip $why"; bad=1
  elif ! grep -q "FAIL $clip: .*$why" "$tmp/out"; then
    cat "$tmp/out"; echo "caught, but not as \"$why\": $clip"; bad=1
  fi
}
spoil voices/female/5 "does not start at the render's onset" trim 0.030      # half the /f/ gone
spoil fi/voices/male/6 "does not start at the render's onset" trim 0.040
spoil cs/voices/female/3 "starts mid-sound" trim 0.150
spoil ru/appreciate/appreciate_2 "rms" gain -6
spoil de/encourage/encourage_4 "missing"
spoil ca/voices/male/5 "the word comes late" pad 0.4 0      # the synthesiser's pause kept
spoil voices/male/9 "the word starts late" noise 0.1       # flite awb's noise floor kept
spoil it/appreciate/appreciate_3 "the word starts late" noise 0.1
exit $bad
