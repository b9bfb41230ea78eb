# SPDX-License-Identifier: MIT
# Spanish: espeak-ng's "es" voice with its f3 (female) and m3 (male) variants, slower for number words
render_female() { espeak_wav es+f3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
render_male() { espeak_wav es+m3 "$1" "$2" -s "$(by_kind "$3" 130 150)"; }
phones_female() { espeak_phones es "$1"; }
phones_male() { espeak_phones es "$1"; }
