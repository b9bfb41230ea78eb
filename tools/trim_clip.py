#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Trims a synthesised clip without losing a weak first sound, and records its onset.

    trim_clip.py RAW.wav OUT.wav NAME ONSETS.tsv

The cut is placed where the word starts, judged against the clip's own loudest part: the
first 10 ms window within ONSET_DB of the loudest 10 ms window that begins SUSTAIN_MS of
such windows (a noise floor some 45 to 50 dB under the word, as flite's awb and festival's
diphone voices leave before it, is not sound; neither is a lone blip of it), and the clip
starts PREROLL_MS before that, so it begins in the render's own silence. The word ends
where its fading end does: from the last 10 ms window within ONSET_DB of the loudest, 5 ms
windows within TAIL_DB of the loudest, each at most TAIL_GAP_MS after the one before; the
clip keeps TAIL_MS after that. What comes out of the render's closing pause after a longer
quiet is not the word: the Italian diphone voices go on there with a faint pulse train,
some Czech and Russian renders with a floor and a click as they end, and taking the last
window within TAIL_DB anywhere kept up to half a second of it.

The onset record appended to ONSETS.tsv (name; the loudest SUSTAIN_MS the cut removed,
against the loudest 10 ms; the render's first 200 ms from the cut on, as 5 ms windows
against the loudest 5 ms) is what tools/check_audio.py compares
the finished Vorbis clip against: a clip that starts later in its word than the
render's own onset does not line up with it.
"""
import math, struct, subprocess, sys, wave

RATE = 22050
WIN = RATE // 200          # 5 ms: the envelope's step, and the onset record's windows
SPAN = 2                   # the onset is judged on 10 ms windows (2 steps)
ONSET_DB = -40.0           # a 10 ms window this close to the loudest 10 ms: the word is on
PREROLL_MS = 10
SUSTAIN_MS = 30            # and it stays on this long: speech, not a blip of noise
TAIL_DB = -50.0            # the fading end: 5 ms windows this close to the loudest,
TAIL_GAP_MS = 100          # none further than this after the one before (a stop's closure
                           # before its release is shorter)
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


def span_db(env):
    """10 ms windows every 5 ms (window i covers steps i and i + 1), from a 5 ms envelope."""
    p = [10 ** (e / 10) for e in env]
    return [10 * math.log10((p[i] + p[i + 1]) / 2) for i in range(len(p) - SPAN + 1)]


def sound_start(env, sustain_ms=0):
    """The step (5 ms) at which the first 10 ms window within ONSET_DB of the loudest 10 ms
    window begins, one that starts sustain_ms of such windows (0: any), or None."""
    w = span_db(env)
    if not w:
        return None
    floor = max(w) + ONSET_DB
    held = sustained(w, sustain_ms)
    return next((i for i, v in enumerate(held) if v > floor), next((i for i, v in enumerate(w) if v > floor), None))


def sustained(w, sustain_ms):
    """For each 10 ms window, the quietest of the windows that cover sustain_ms from it on."""
    run = max(1, (sustain_ms - 10) // 5 + 1)   # 10 ms windows, 5 ms apart
    return [min(w[i:i + run]) for i in range(len(w) - run + 1)]


def sound_end(env):
    """The last 5 ms step of the word (see the module's text)."""
    w = span_db(env)
    loud = max(w)
    on = max(i for i, v in enumerate(w) if v > loud + ONSET_DB)
    floor = max(env) + TAIL_DB
    last = max((i for i in (on, on + 1) if env[i] > floor), default=on)
    gap = TAIL_GAP_MS // 5
    for i in range(last + 1, len(env)):
        if i - last > gap:
            break
        if env[i] > floor:
            last = i
    return last


def main():
    src, dst, name, onsets = sys.argv[1:5]
    # a render that starts speaking at its first sample (espeak-ng does) gets the pre-roll
    # of silence it lacks, so every clip begins in silence
    x = [0] * (PREROLL_MS * RATE // 1000) + read(src)
    env = envelope_db(x)
    peak = max(env)
    first = sound_start(env, SUSTAIN_MS)
    start = max(0, first * WIN - PREROLL_MS * RATE // 1000)
    last = sound_end(env)
    end = min(len(x), (last + 1) * WIN + TAIL_MS * RATE // 1000)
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
    # what the cut removed (its loudest SUSTAIN_MS, as the onset is found: a lone blip of noise
    # is not a sound), and the render's envelope from the cut on
    cut = start // WIN
    loudest = max(span_db(env))
    lost = max([-70.0] + [v - loudest for v in sustained(span_db(env[:cut]), SUSTAIN_MS)])
    head = rel_db(envelope_db(x[start:start + WIN * HEAD_WINDOWS]), peak)
    with open(onsets, 'a') as f:
        f.write('%s\t%.1f\t%s\n' % (name, lost, ' '.join('%.1f' % v for v in head)))


if __name__ == '__main__':
    main()
