# SPDX-License-Identifier: MIT
# Finnish: festvox-suopuhe-lj (female), festvox-suopuhe-mv (male), diphone voices reading Latin-1; durations stretched (above 1 slower) for number words and phrases
ENC=latin1
render_female() { fest_wav voice_suo_fi_lj_diphone $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
render_male() { fest_wav voice_hy_fi_mv_diphone $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
phones_female() { fest_phones voice_suo_fi_lj_diphone $ENC "$1"; }
phones_male() { fest_phones voice_hy_fi_mv_diphone $ENC "$1"; }
