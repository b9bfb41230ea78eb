# SPDX-License-Identifier: MIT
# French: espeak-ng's "fr" voice (France) with its f3 (female) and m3 (male) variants, slower for
# number words. (Named "fr-fr", espeak-ng drops the variant: both came out as its one voice.)
render_female() { espeak_wav fr+f3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
render_male() { espeak_wav fr+m3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
phones_female() { espeak_phones fr-fr "$1"; }
phones_male() { espeak_phones fr-fr "$1"; }
