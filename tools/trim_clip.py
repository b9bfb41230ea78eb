#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Trims a synthesised clip without losing a weak first sound, and records its onset.

    trim_clip.py RAW.wav OUT.wav NAME ONSETS.tsv

The cut is placed from a 5 ms RMS envelope: the first 30 ms that stay above
ONSET_DB below the loudest window mark the start of speech (a soft /f/ or /s/
passes it, a blip of a voice's noisy silence does not), and the clip starts
PREROLL_MS before that, so it begins in the render's own silence. The tail keeps TAIL_MS after the last such window.

The onset record appended to ONSETS.tsv (name; the loudest window the cut
removed; the render's first 200 ms from the cut on, as 5 ms windows; all in dB
relative to the render's loudest window) is what tools/check_audio.py compares
the finished Vorbis clip against: a clip that starts later in its word than the
render's own onset does not line up with it.
"""
import math, struct, subprocess, sys, wave

RATE = 22050
WIN = RATE // 200          # 5 ms
ONSET_DB = -50.0           # below the loudest window: where speech begins
PREROLL_MS = 10
SUSTAIN_WINDOWS = 6        # 30 ms above ONSET_DB: speech, not a blip of noise
TAIL_MS = 40
HEAD_WINDOWS = 40          # 200 ms of onset envelope are recorded


def read(path):
    raw = subprocess.run(['sox', path, '-t', 's16', '-r', str(RATE), '-c', '1', '-',
                          'highpass', '50'], capture_output=True, check=True).stdout
    return list(struct.unpack('<%dh' % (len(raw) // 2), raw))


def envelope_db(x):
    out = []
    for i in range(0, len(x) - WIN + 1, WIN):
        s = sum(v * v for v in x[i:i + WIN]) / WIN
        out.append(10 * math.log10(s / (32768.0 ** 2)) if s > 0 else -120.0)
    return out


def rel_db(env, peak):
    return [max(-70.0, e - peak) for e in env]


def main():
    src, dst, name, onsets = sys.argv[1:5]
    # a render that starts speaking at its first sample (espeak-ng does) gets the pre-roll
    # of silence it lacks, so every clip begins in silence
    x = [0] * (PREROLL_MS * RATE // 1000) + read(src)
    env = envelope_db(x)
    peak = max(env)
    loud = [i for i, e in enumerate(env) if e > peak + ONSET_DB]
    # speech is sustained: the first run of SUSTAIN_WINDOWS loud windows begins it, where a
    # lone blip of a voice's noisy silence (flite's awb) does not
    first = next((i for i in range(len(env)) if min(env[i:i + SUSTAIN_WINDOWS]) > peak + ONSET_DB), loud[0])
    start = max(0, first * WIN - PREROLL_MS * RATE // 1000)
    end = min(len(x), (loud[-1] + 1) * WIN + TAIL_MS * RATE // 1000)
    kept = x[start:end]
    # a 2 ms fade-in only smooths the first sample into the pre-roll's silence; 30 ms fade-out
    fin, fout = 2 * RATE // 1000, 30 * RATE // 1000
    for i in range(min(fin, len(kept))):
        kept[i] = int(kept[i] * i / fin)
    for i in range(min(fout, len(kept))):
        kept[-1 - i] = int(kept[-1 - i] * i / fout)
    with wave.open(dst, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack('<%dh' % len(kept), *kept))
    # what the cut removed (its loudest window) and the render's envelope from the cut on
    # (the loudest 30 ms it removed, as the onset is found: a lone blip of noise is not a sound)
    cut = start // WIN
    lost = max((min(env[i:i + SUSTAIN_WINDOWS]) - peak for i in range(cut - SUSTAIN_WINDOWS + 1)), default=-70.0)
    lost = max(-70.0, lost)
    head = rel_db(envelope_db(x[start:start + WIN * HEAD_WINDOWS]), peak)
    with open(onsets, 'a') as f:
        f.write('%s\t%.1f\t%s\n' % (name, lost, ' '.join('%.1f' % v for v in head)))


if __name__ == '__main__':
    main()
