# SPDX-License-Identifier: MIT
# Speech back ends shared by the voice recipes (tools/voices/<lang>/recipe.sh), sourced by
# tools/make_voices.sh and tools/voice_phones.sh. Every function takes UTF-8 text; the
# festival voices each read their own 8-bit encoding, given as ENC.
synth_tmp="${synth_tmp:-$(mktemp -d)}"

# fest_scm VOICE ENC TEXT PRE BODY : a festival script that selects VOICE, runs PRE, builds
# and synthesises utterance u from TEXT, then runs BODY
fest_scm() {
  python3 - "$@" > "$synth_tmp/f.scm" <<'PY'
import sys
voice, enc, text, pre, body = sys.argv[1:6]
quoted = text.replace('\\', '\\\\').replace('"', '\\"')
sys.stdout.buffer.write(('(%s)\n%s\n(set! u (utt.synth (Utterance Text "' % (voice, pre)).encode())
sys.stdout.buffer.write(quoted.encode(enc))
sys.stdout.buffer.write(('")))\n%s\n' % body).encode())
PY
}

# fest_wav VOICE ENC TEXT OUT [STRETCH [SCHEME]] : render a diphone or unit-selection voice
# with festival, its durations stretched (above 1 slower), after the festival SCHEME (a
# lexicon entry of the recipe's own)
fest_wav() {
  fest_scm "$1" "$2" "$3" "(Parameter.set 'Duration_Stretch ${5:-1.0}) ${6:-}" \
    "(utt.save.wave u \"$4\" 'riff)"
  festival -b "$synth_tmp/f.scm" >/dev/null 2>&1
}

# fest_phones VOICE ENC TEXT [SCHEME] : the phones festival says for TEXT, stressed ones marked '
fest_phones() {
  fest_scm "$1" "$2" "$3" "${4:-}" '(mapcar (lambda (s) (format t "%s%s " (item.name s) (if (string-equal (item.feat s "R:SylStructure.parent.stress") "1") "'"'"'" ""))) (utt.relation.items u (quote Segment)))
(format t "\n")'
  festival -b "$synth_tmp/f.scm" 2>/dev/null | iconv -f "$2" -t utf-8
}

# hts_wav VOICE ENC HTSVOICE TEXT OUT [hts_engine options] : festival makes the full-context
# labels, Debian's hts_engine renders them (festival's own HTS module reads only -m and -r,
# so pitch (-fm) and the all-pass constant (-a) only take effect here)
hts_wav() {
  local voice="$1" enc="$2" htsvoice="$3" text="$4" out="$5"; shift 5
  fest_scm "$voice" "$enc" "$text" "" "(hts_dump_feats u hts_feats_list \"$synth_tmp/l.lab\")"
  festival -b "$synth_tmp/f.scm" >/dev/null 2>&1
  # the leading and trailing pauses go: hts_engine gives them half a second of breathy
  # noise (ona's is 40 dB under the speech), which no trim can tell from a soft /s/
  sed -e '1{/-pau+/d}' -e '${/-pau+/d}' "$synth_tmp/l.lab" > "$synth_tmp/m.lab"
  hts_engine -m "$htsvoice" "$@" -ow "$out" "$synth_tmp/m.lab"
}

# espeak_wav VOICE TEXT OUT [options] : espeak-ng
espeak_wav() {
  local voice="$1" text="$2" out="$3"; shift 3
  espeak-ng -v "$voice" "$@" -w "$out" -- "$text"
}

# espeak_phones VOICE TEXT : espeak-ng's phonemes, stress marked ' and ,
espeak_phones() { espeak-ng -q -x -v "$1" -- "$2"; }

# by_kind KIND A B : A for number words, B for phrases
by_kind() { if [[ "$1" == numbers ]]; then echo "$2"; else echo "$3"; fi; }
