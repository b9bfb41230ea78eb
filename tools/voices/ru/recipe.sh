# SPDX-License-Identifier: MIT
# Russian: festvox-ru (male), the one voice for both parts (no female voice in Debian, and a pitch-raised unit-selection voice is not clear); reads UTF-8, '+' before a vowel marks its stress
ENC=utf-8
render_female() { fest_wav voice_msu_ru_nsh_clunits $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
render_male() { fest_wav voice_msu_ru_nsh_clunits $ENC "$1" "$2" "$(by_kind "$3" 1.15 1.05)"; }
phones_female() { fest_phones voice_msu_ru_nsh_clunits $ENC "$1"; }
phones_male() { fest_phones voice_msu_ru_nsh_clunits $ENC "$1"; }
