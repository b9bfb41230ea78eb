# SPDX-License-Identifier: MIT
# Italian: festvox-italp16k (female), festvox-itapc16k (male), diphone voices reading Latin-1; durations stretched (above 1 slower) for number words and phrases
ENC=latin1
render_female() { fest_wav voice_lp_diphone $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
render_male() { fest_wav voice_pc_diphone $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
phones_female() { fest_phones voice_lp_diphone $ENC "$1"; }
phones_male() { fest_phones voice_pc_diphone $ENC "$1"; }
