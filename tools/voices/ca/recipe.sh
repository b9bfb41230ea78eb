# SPDX-License-Identifier: MIT
# Catalan: festvox-ca-ona-hts (female); the male is the same voice rendered by hts_engine
# with pitch lowered 8 half-tones and a longer vocal tract (all-pass 0.48 against ona's 0.42)
ENC=latin1
ONA=/usr/share/festival/voices/catalan/upc_ca_ona_hts/hts/upc_ca_ona.htsvoice
render_female() { hts_wav voice_upc_ca_ona_hts $ENC "$ONA" "$1" "$2" -r "$(by_kind "$3" 0.85 0.92)"; }
render_male() { hts_wav voice_upc_ca_ona_hts $ENC "$ONA" "$1" "$2" -r "$(by_kind "$3" 0.85 0.92)" -fm -8 -a 0.48; }
phones_female() { fest_phones voice_upc_ca_ona_hts $ENC "$1"; }
phones_male() { phones_female "$1"; }
