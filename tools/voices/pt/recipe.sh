# SPDX-License-Identifier: MIT
# Portuguese (Brazil): espeak-ng's "pt-br" voice with its f3 (female) and m3 (male) variants, slower for number words
render_female() { espeak_wav pt-br+f3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
render_male() { espeak_wav pt-br+m3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
phones_female() { espeak_phones pt-br "$1"; }
phones_male() { espeak_phones pt-br "$1"; }
