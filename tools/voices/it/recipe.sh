# SPDX-License-Identifier: MIT
# Italian: festvox-italp16k (female), festvox-itapc16k (male), diphone voices reading Latin-1; durations stretched (above 1 slower) for number words and phrases
ENC=latin1
# lp's units of the stressed "u1" after a pause begin with a click (25 ms, 40 to 65 ms into
# "Uno"): its "uno" is said with the units of the plain "u", the syllable still stressed
LP_LEXICON="(lex.add.entry '(\"uno\" nil (((u) 1) ((n o) 0))))"
render_female() { fest_wav voice_lp_diphone $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)" "$LP_LEXICON"; }
render_male() { fest_wav voice_pc_diphone $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
phones_female() { fest_phones voice_lp_diphone $ENC "$1" "$LP_LEXICON"; }
phones_male() { fest_phones voice_pc_diphone $ENC "$1"; }
