# SPDX-License-Identifier: MIT
# German: espeak-ng's "de" voice with its f3 (female) and m3 (male) variants, slower for number words
render_female() { espeak_wav de+f3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
render_male() { espeak_wav de+m3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
phones_female() { espeak_phones de "$1"; }
phones_male() { espeak_phones de "$1"; }
