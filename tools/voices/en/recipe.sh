# SPDX-License-Identifier: MIT
# English. female: flite "slt" for the number words (tools/judge_voices.py hears 37 of 50
# against 31 for HTS slt), festvox-us-slt-hts for praise and encouragement (there HTS is the
# clearer one), festival's labels rendered by hts_engine (pitch lift works
# there); male: flite "awb" for the number words (clearer numbers: rms's "six" is heard as a
# /sh/), flite "rms" for praise and encouragement (clearer phrases)
SLT=/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice
FEMALE_STRETCH_NUMBERS=1.15  # flite duration_stretch for number words: slow and clear
FEMALE_RATE_PHRASES=0.92   # HTS speaking rate for praise / encouragement
FEMALE_HALFTONES=1.0       # pitch lift in half-tones: a little brighter
MALE_STRETCH_NUMBERS=1.15  # flite duration_stretch for number words
MALE_STRETCH_PHRASES=1.08  # flite duration_stretch for phrases
render_female() { # TEXT OUT KIND
  if [[ "$3" == numbers ]]; then flite -voice slt --setf duration_stretch=$FEMALE_STRETCH_NUMBERS -t "$1" -o "$2"
  else hts_wav voice_cmu_us_slt_arctic_hts utf-8 "$SLT" "$1" "$2" -r $FEMALE_RATE_PHRASES -fm $FEMALE_HALFTONES; fi
}
render_male() {
  if [[ "$3" == numbers ]]; then flite -voice awb --setf duration_stretch=$MALE_STRETCH_NUMBERS -t "$1" -o "$2"
  else flite -voice rms --setf duration_stretch=$MALE_STRETCH_PHRASES -t "$1" -o "$2"; fi
}
phones_female() { fest_phones voice_cmu_us_slt_arctic_hts utf-8 "$1"; }  # the phrases' voice
phones_male() { flite -voice awb -ps -t "$1" -o none | tr '\n' ' '; echo; }
