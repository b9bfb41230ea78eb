#!/bin/bash
# SPDX-License-Identifier: MIT
# Synthesises every sound effect of the game with sox alone.
# Output: assets/sounds/sfx/<name>.ogg  (mono 22050 Hz Vorbis, trimmed, one loudness)
# Everything is built from sine/triangle/pluck tones and filtered noise with soft
# envelopes, so nothing is harsh for small ears.
set -euo pipefail
. "$(cd "$(dirname "$0")/.." && pwd)/scripts/deps.sh"
numbers_need_packages "${NUMBERS_SOUND_PACKAGES[@]}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="$root/assets/sounds/sfx"
. "$here/audio_lib.sh"
SR=44100
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# gen OUT DUR SYNTH-ARGS... [-- EFFECTS...] : one synthesised layer
gen() {
  local o="$1" d="$2"; shift 2
  local syn=() eff=() seen=0
  for a in "$@"; do
    if [[ "$a" == "--" ]]; then seen=1; continue; fi
    if (( seen )); then eff+=("$a"); else syn+=("$a"); fi
  done
  sox -n -r $SR -c 1 -b 16 "$o" synth "$d" "${syn[@]}" gain -8 "${eff[@]}"
}
# at START IN OUT : delay a layer by START seconds
at() { sox "$2" "$3" pad "$1" 0; }
# mix OUT IN... : sum layers (each layer sets its own level with vol)
mix() { local o="$1"; shift; if (( $# == 1 )); then cp "$1" "$o"; else sox -m "$@" "$o"; fi; }
# note OUT TYPE FREQ DUR VOL : tone with a fast attack and an exponential-ish decay
note() { gen "$1" "$4" "$2" "$3" -- fade q 0.006 "$4" "$(awk -v d="$4" 'BEGIN{print d*0.9}')" vol "$5"; }
# emit NAME WAV [RMS_DB] : trim, level and encode
emit() {
  trim_wav "$2" "$tmp/_t.wav"
  finish_ogg "$tmp/_t.wav" "$out/$1.ogg" "${3:-$TARGET_RMS_DB}"
  echo "  sfx/$1"
}
T="$tmp"

# ---- click: a soft, short wooden tick ------------------------------------
gen $T/a.wav 0.05 sine 2100-850 -- fade l 0.001 0.05 0.046 vol 0.9
gen $T/b.wav 0.012 pinknoise -- lowpass 5000 fade l 0 0.012 0.011 vol 0.25
mix $T/click.wav $T/a.wav $T/b.wav
emit click $T/click.wav -20

# ---- balloon pops: noise burst + cartoon "blup" --------------------------
pop() { # name blup_from blup_to noise_hp length
  gen $T/n.wav "$5" whitenoise -- highpass "$4" lowpass 9000 fade l 0 "$5" "$(awk -v d="$5" 'BEGIN{print d*0.95}')" vol 0.8
  gen $T/s.wav 0.09 sine "$2-$3" -- fade l 0.002 0.09 0.085 vol 0.7
  mix $T/p.wav $T/n.wav $T/s.wav
  sox $T/p.wav $T/p2.wav reverb 18 50 30 100 0 -2
  emit "$1" $T/p2.wav
}
pop pop_1 900 260 700 0.07
pop pop_2 1300 420 1200 0.06
pop pop_3 700 180 500 0.09
# pop_4: a double pop
gen $T/n1.wav 0.05 whitenoise -- highpass 900 fade l 0 0.05 0.048 vol 0.8
gen $T/s1.wav 0.07 sine 1100-330 -- fade l 0.002 0.07 0.065 vol 0.7
mix $T/q1.wav $T/n1.wav $T/s1.wav
at 0.07 $T/q1.wav $T/q2.wav
sox $T/q1.wav $T/q1s.wav pitch -300
mix $T/q.wav $T/q1s.wav $T/q2.wav
sox $T/q.wav $T/q4.wav reverb 18 50 30 100 0 -2
emit pop_4 $T/q4.wav

# ---- fruit splashes: wet splat + droplets --------------------------------
splash() { # name splat_lowpass drop1 drop2 drop3
  gen $T/n.wav 0.22 brownnoise -- lowpass "$2" highpass 150 fade l 0.004 0.22 0.2 vol 1.0
  gen $T/w.wav 0.12 sine 260-90 -- fade l 0.002 0.12 0.11 vol 0.6
  gen $T/d1.wav 0.05 sine "$3" -- fade q 0.003 0.05 0.04 vol 0.35
  gen $T/d2.wav 0.05 sine "$4" -- fade q 0.003 0.05 0.04 vol 0.3
  gen $T/d3.wav 0.04 sine "$5" -- fade q 0.003 0.04 0.035 vol 0.25
  at 0.09 $T/d1.wav $T/e1.wav; at 0.16 $T/d2.wav $T/e2.wav; at 0.23 $T/d3.wav $T/e3.wav
  mix $T/m.wav $T/n.wav $T/w.wav $T/e1.wav $T/e2.wav $T/e3.wav
  sox $T/m.wav $T/m2.wav reverb 25 50 40 100 0 -3
  emit "$1" $T/m2.wav
}
splash splash_1 1400 700-1500 900-1900 600-1300
splash splash_2 1000 550-1200 800-1700 1000-2100
splash splash_3 1800 800-1800 650-1400 950-2000

# ---- rocket: rising whoosh with a soft engine rumble ----------------------
gen $T/n.wav 1.3 pinknoise -- bandpass 1200 1.5o fade q 0.25 1.3 0.8 vol 0.8
sox $T/n.wav $T/n2.wav phaser 0.8 0.74 3 0.4 0.5 -t
gen $T/r.wav 1.3 triangle 110-520 -- lowpass 900 fade q 0.2 1.3 0.9 vol 0.45
gen $T/h.wav 1.3 sine 300-1400 -- fade q 0.4 1.3 0.7 vol 0.12
mix $T/rk.wav $T/n2.wav $T/r.wav $T/h.wav
sox $T/rk.wav $T/rk2.wav reverb 30 50 60 100 0 -2
emit rocket $T/rk2.wav

# ---- wrong: gentle "boop" sounds, round and low -----------------------------
gen $T/a.wav 0.28 sine 330-220 -- fade q 0.01 0.28 0.2 vol 0.8
gen $T/b.wav 0.28 sine 660-440 -- fade q 0.01 0.28 0.2 vol 0.12
mix $T/w1.wav $T/a.wav $T/b.wav
sox $T/w1.wav $T/w1r.wav reverb 20 50 40 100 0 -3
emit wrong_1 $T/w1r.wav -20
note $T/a.wav sine 392 0.16 0.8; note $T/b.wav sine 311 0.3 0.8
note $T/c.wav triangle 392 0.16 0.15; note $T/d.wav triangle 311 0.3 0.15
at 0.17 $T/b.wav $T/b2.wav; at 0.17 $T/d.wav $T/d2.wav
mix $T/w2.wav $T/a.wav $T/c.wav $T/b2.wav $T/d2.wav
sox $T/w2.wav $T/w2r.wav reverb 20 50 40 100 0 -3
emit wrong_2 $T/w2r.wav -20
gen $T/a.wav 0.22 sine 200-140 -- fade l 0.004 0.22 0.2 vol 0.9
gen $T/b.wav 0.22 triangle 400-280 -- lowpass 1200 fade l 0.004 0.22 0.2 vol 0.2
mix $T/w3.wav $T/a.wav $T/b.wav
sox $T/w3.wav $T/w3r.wav reverb 20 50 40 100 0 -3
emit wrong_3 $T/w3r.wav -20

# ---- appear: soft blips and whooshes --------------------------------------
gen $T/a.wav 0.14 sine 420-1250 -- fade q 0.005 0.14 0.1 vol 0.8
gen $T/b.wav 0.14 sine 840-2500 -- fade q 0.005 0.14 0.1 vol 0.1
mix $T/p1.wav $T/a.wav $T/b.wav
sox $T/p1.wav $T/p1r.wav reverb 25 50 50 100 0 -3
emit appear_1 $T/p1r.wav -19
# bubbly rising "bloop-bloop-bloop"
note $T/a.wav sine 520 0.07 0.7; note $T/b.wav sine 690 0.07 0.7; note $T/c.wav sine 920 0.1 0.7
at 0.07 $T/b.wav $T/b2.wav; at 0.14 $T/c.wav $T/c2.wav
mix $T/p2.wav $T/a.wav $T/b2.wav $T/c2.wav
sox $T/p2.wav $T/p2r.wav tremolo 40 40 reverb 25 50 50 100 0 -3
emit appear_2 $T/p2r.wav -19
# airy whoosh up
gen $T/n.wav 0.45 pinknoise -- bandpass 2500 2o fade q 0.15 0.45 0.3 vol 0.6
gen $T/s.wav 0.45 sine 500-1500 -- fade q 0.15 0.45 0.3 vol 0.25
mix $T/p3.wav $T/n.wav $T/s.wav
sox $T/p3.wav $T/p3r.wav reverb 30 50 60 100 0 -3
emit appear_3 $T/p3r.wav -20
# little harp glissando
for i in 0 1 2 3 4; do
  f=$(awk -v i=$i 'BEGIN{split("523.25 587.33 659.25 783.99 880.00",a," "); print a[i+1]}')
  gen $T/h$i.wav 0.5 pluck "$f" -- fade q 0.002 0.5 0.4 vol 0.5
  at "$(awk -v i=$i 'BEGIN{print i*0.045}')" $T/h$i.wav $T/g$i.wav
done
mix $T/p4.wav $T/g0.wav $T/g1.wav $T/g2.wav $T/g3.wav $T/g4.wav
sox $T/p4.wav $T/p4r.wav reverb 30 50 60 100 0 -3
emit appear_4 $T/p4r.wav -19

# ---- sparkle: bright little chime ----------------------------------------
fs=(1046.5 1318.5 1568.0 2093.0 2637.0)
for i in 0 1 2 3 4; do
  note $T/c$i.wav triangle "${fs[$i]}" 0.6 0.5
  at "$(awk -v i=$i 'BEGIN{print i*0.06}')" $T/c$i.wav $T/k$i.wav
done
mix $T/sp.wav $T/k0.wav $T/k1.wav $T/k2.wav $T/k3.wav $T/k4.wav
sox $T/sp.wav $T/spr.wav reverb 45 50 70 100 10 -2
emit sparkle $T/spr.wav -20

# ---- celebrate: short happy fanfare (C E G, then a C major chord) ---------
tone() { # out freq dur vol : warm square+triangle voice
  gen $T/_x.wav "$3" square "$2" -- lowpass 2200 fade q 0.01 "$3" "$(awk -v d="$3" 'BEGIN{print d*0.6}')" vol "$(awk -v v="$4" 'BEGIN{print v*0.35}')"
  gen $T/_y.wav "$3" triangle "$2" -- fade q 0.01 "$3" "$(awk -v d="$3" 'BEGIN{print d*0.6}')" vol "$4"
  sox -m $T/_x.wav $T/_y.wav "$1"
}
tone $T/f1.wav 523.25 0.14 0.6; tone $T/f2.wav 659.25 0.14 0.6; tone $T/f3.wav 783.99 0.14 0.6
tone $T/f4.wav 1046.5 0.75 0.5; tone $T/f5.wav 659.25 0.75 0.35; tone $T/f6.wav 783.99 0.75 0.35
at 0.13 $T/f2.wav $T/g2.wav; at 0.26 $T/f3.wav $T/g3.wav
at 0.40 $T/f4.wav $T/g4.wav; at 0.40 $T/f5.wav $T/g5.wav; at 0.40 $T/f6.wav $T/g6.wav
for i in 0 1 2 3; do
  note $T/t$i.wav sine "$(awk -v i=$i 'BEGIN{print 2093*(1+0.25*i)}')" 0.3 0.15
  at "$(awk -v i=$i 'BEGIN{print 0.45+i*0.07}')" $T/t$i.wav $T/u$i.wav
done
mix $T/cel.wav $T/f1.wav $T/g2.wav $T/g3.wav $T/g4.wav $T/g5.wav $T/g6.wav $T/u0.wav $T/u1.wav $T/u2.wav $T/u3.wav
sox $T/cel.wav $T/celr.wav reverb 35 50 70 100 5 -2
emit celebrate $T/celr.wav -18

# ---- snap: a piece clicking into place -------------------------------------
gen $T/a.wav 0.02 sine 1600-700 -- fade l 0.001 0.02 0.018 vol 0.8
gen $T/b.wav 0.09 sine 300-180 -- fade l 0.002 0.09 0.085 vol 0.8
gen $T/c.wav 0.015 pinknoise -- lowpass 4000 fade l 0 0.015 0.014 vol 0.3
at 0.012 $T/b.wav $T/b2.wav
mix $T/sn.wav $T/a.wav $T/b2.wav $T/c.wav
sox $T/sn.wav $T/snr.wav reverb 15 50 30 100 0 -3
emit snap $T/snr.wav -19

# ---- pickup: a soft rising "bloop" as a finger lifts a piece -------------
gen $T/a.wav 0.11 sine 330-640 -- fade q 0.012 0.11 0.07 vol 0.7
gen $T/b.wav 0.11 triangle 660-1280 -- fade q 0.012 0.11 0.06 vol 0.15
mix $T/pu.wav $T/a.wav $T/b.wav
emit pickup $T/pu.wav -24

# ---- twinkle: a quiet two-note glint where a tap lands --------------------
note $T/c0.wav triangle 1568.0 0.3 0.5
note $T/c1.wav triangle 2093.0 0.3 0.4
at 0.05 $T/c1.wav $T/k1.wav
mix $T/tw.wav $T/c0.wav $T/k1.wav
sox $T/tw.wav $T/twr.wav reverb 30 50 50 100 5 -2
emit twinkle $T/twr.wav -25

echo "sounds: done"
