# SPDX-License-Identifier: MIT
# Czech: festvox-czech-dita (female), festvox-czech-machac (male), reading ISO 8859-2; durations stretched (above 1 slower) for number words and phrases
ENC=iso-8859-2
render_female() { fest_wav voice_czech_dita $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
render_male() { fest_wav voice_czech_machac $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
phones_female() { fest_phones voice_czech_dita $ENC "$1"; }
phones_male() { fest_phones voice_czech_machac $ENC "$1"; }
