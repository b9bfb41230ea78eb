#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks every clip under assets/sounds: format, start, loudness, and the voices' onsets.

    tools/check_audio.py [--quiet] [--assets DIR]

- every clip is mono 22050 Hz Vorbis;
- a tap is answered at once: the sound begins within 40 ms (the first 5 ms window within
  50 dB of the clip's loudest one), and a spoken word within 30 ms (the first 10 ms window
  within 40 dB of the clip's loudest 10 ms: a noise floor kept before the word is no start);
- a spoken clip's loud part comes within 300 ms (no pause of the synthesiser kept before it),
  and it ends within 300 ms of its word's last 10 ms window within 40 dB of the loudest (no
  closing pause kept after it, with the faint hiss or pulses some voices leave there);
- spoken clips (numbers, praise, encouragement, in every language) sit at one RMS level;
- a spoken clip starts where its raw render did: tools/voices/<lang>/onsets.tsv holds, per
  clip, the loudest 30 ms the trim removed from the untrimmed render (it must be under the
  word's 40 dB)
  and the render's first 200 ms from the cut; the finished clip's envelope must line up with
  it at the cut, not 10 to 60 ms later, and its first 5 ms must be quiet, so a clip cut into
  its first sound (a weak /f/ or /s/) fails;
- every clip of a language's phrase table exists, and every record has its clip.
Prints one line per clip (unless --quiet) and exits 1 on any failure.
"""
import concurrent.futures, math, os, struct, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# the trim's own envelope and its start of a word, so both read a clip alike
from trim_clip import ONSET_DB as WORD_DB, SUSTAIN_MS, envelope_db, sound_start, span_db

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
WIN = RATE // 200                    # 5 ms, as tools/trim_clip.py
VOICE_RMS_DB = -17.0                 # tools/audio_lib.sh TARGET_RMS_DB
VOICE_RMS_TOLERANCE = 2.0
# the first sound within 40 ms: a stop consonant's silent closure ("p" of "Perfektní") is
# part of the word, and 40 ms is still heard as at once
START_MS = 40
WORD_MS = 30                         # a spoken clip's word (WORD_DB of its loudest) within this
# and the loud part of a word (within 30 dB of its loudest) within 300 ms: a first consonant
# takes up to about 250 ms ("Seven"), a kept pause of the synthesiser's half a second
BODY_DB = -30.0
BODY_MS = 300
# after the word (its last 10 ms window within WORD_DB of the loudest): its fading end and the
# trim's 40 ms take up to about 220 ms; a kept closing pause of the synthesiser, 400 ms or more
TAIL_MAX_MS = 300
ONSET_DB = -50.0                     # speech has begun once a window is this close to the loudest
SILENT_START_DB = -30.0              # a clip's first 5 ms must be quieter than this
# a clip whose envelope fits the render's 10 ms or more from the cut, by this much better
# than at the cut, starts later (or earlier) than the render's own onset
SHIFT_MARGIN_DB = 1.5
FLOOR_MATCH_DB = -50.0               # quieter windows count as silence when envelopes are matched
MAX_SHIFT = 12                       # windows (60 ms) either way the onset is looked for
FLOOR_DB = -70.0
SPOKEN = ('voices/', 'appreciate/', 'encourage/')


def decode(path):
    raw = subprocess.run(['sox', path, '-t', 's16', '-r', str(RATE), '-c', '1', '-'],
                         capture_output=True, check=True).stdout
    return struct.unpack('<%dh' % (len(raw) // 2), raw)


def onset_alignment(clip, render):
    """Where the clip's start best fits the render's onset envelope, in 5 ms windows (0: at
    the trim's cut; 4: the clip starts 20 ms into the render's sound), and the envelope
    mismatch (mean dB, after their common level offset) at the cut and at the best fit.
    Levels below FLOOR_MATCH_DB (render noise, Vorbis pre-echo) count as silence."""
    def err(shift):
        ref = render[shift:] if shift >= 0 else [-70.0] * -shift + render
        n = min(len(ref), len(clip), len(render) - MAX_SHIFT)
        d = [max(clip[i], FLOOR_MATCH_DB) - max(ref[i], FLOOR_MATCH_DB) for i in range(n)]
        mean = sum(d) / n
        return sum(abs(v - mean) for v in d) / n
    errors = {s: err(s) for s in range(-MAX_SHIFT, MAX_SHIFT + 1)}
    best = min(errors, key=errors.get)
    return best, errors[0], errors[best]


def clip_format(path):
    out = subprocess.run(['soxi', path], capture_output=True, text=True, check=True).stdout
    info = dict((k.strip(), v.strip()) for k, _, v in
                (line.partition(':') for line in out.splitlines()) if k.strip())
    return info.get('Channels'), info.get('Sample Rate'), out


def examine(path, name, record):
    """Returns (line, failures) for one clip; record is (peak, head) from onsets.tsv or None."""
    problems = []
    channels, rate, info = clip_format(path)
    if channels != '1' or rate != str(RATE) or 'Vorbis' not in info:
        problems.append('not mono %d Hz Vorbis' % RATE)
    x = decode(path)
    env = envelope_db(x)
    if not env:
        return '%-34s empty' % name, ['empty']
    peak = max(env)
    rel = [max(FLOOR_DB, e - peak) for e in env]
    start = next(i for i, e in enumerate(rel) if e > ONSET_DB) * 5
    if start >= START_MS:
        problems.append('slow start (%d ms)' % start)
    body = next(i for i, e in enumerate(rel) if e > BODY_DB) * 5
    word = sound_start(env, SUSTAIN_MS)
    word = len(env) * 5 if word is None else word * 5
    if any(s in name for s in SPOKEN) and word > WORD_MS:
        problems.append('the word starts late (%d ms before it is within %.0f dB of its loudest)' % (word, -WORD_DB))
    if any(s in name for s in SPOKEN) and body >= BODY_MS:
        problems.append('the word comes late (%d ms)' % body)
    spans = span_db(env)
    loud = max(spans)
    tail = (len(env) - max(i for i, v in enumerate(spans) if v > loud + WORD_DB) - 2) * 5
    if any(s in name for s in SPOKEN) and tail > TAIL_MAX_MS:
        problems.append('a long tail after the word (%d ms)' % tail)
    rms = 10 * math.log10(sum(v * v for v in x) / len(x) / 32768.0 ** 2)
    spoken = any(s in name for s in SPOKEN)
    if spoken and abs(rms - VOICE_RMS_DB) > VOICE_RMS_TOLERANCE:
        problems.append('rms %.1f dB, not %.0f' % (rms, VOICE_RMS_DB))
    if spoken:
        if record is None:
            problems.append('no onset record')
        else:
            lost, head = record
            if lost > WORD_DB:
                problems.append('the trim cut off a sound (%.0f dB)' % lost)
            if rel[0] > SILENT_START_DB:
                problems.append('starts mid-sound (%.0f dB)' % rel[0])
            shift, at_cut, at_best = onset_alignment(rel, head)
            if abs(shift) >= 2 and at_cut - at_best > SHIFT_MARGIN_DB:
                problems.append('does not start at the render\'s onset: it fits %d ms later '
                                '(%.1f dB closer than at the cut)' % (shift * 5, at_cut - at_best))
    line = '%-34s %6.3f s  start %2d ms  rms %6.1f dB%s' % (
        name, len(x) / RATE, start, rms, ''.join('  <-- ' + p for p in problems))
    return line, problems


def main(argv):
    quiet = '--quiet' in argv
    assets = os.path.join(HERE, '..', 'assets')
    if '--assets' in argv:
        assets = argv[argv.index('--assets') + 1]
    sounds = os.path.join(assets, 'sounds')
    failures = []
    # every language's table names its clips; its onset record says how each one starts
    records = {}
    voices = os.path.join(HERE, 'voices')
    for lang in sorted(os.listdir(voices)):
        table = os.path.join(voices, lang, 'phrases.tsv')
        if not os.path.isfile(table):
            continue
        prefix = '' if lang == 'en' else lang + '/'
        onsets = {}
        path = os.path.join(voices, lang, 'onsets.tsv')
        if os.path.isfile(path):
            for line in open(path, encoding='utf-8'):
                f = line.rstrip('\n').split('\t')
                onsets[prefix + f[0]] = (float(f[1]), [float(v) for v in f[2].split()])
        for line in open(table, encoding='utf-8'):
            if not line.strip() or line.startswith('#'):
                continue
            name = prefix + line.split('\t')[0]
            records[name] = onsets.get(name)
            if not os.path.isfile(os.path.join(sounds, name + '.ogg')):
                failures.append('%s: missing (named in %s)' % (name, table))
        for name in onsets:
            if name not in records:
                failures.append('%s: an onset record with no line in %s' % (name, table))
    clips = []
    for dirpath, _, files in sorted(os.walk(sounds)):
        for f in sorted(files, key=lambda s: (len(s), s)):
            if f.endswith('.ogg'):
                p = os.path.join(dirpath, f)
                clips.append((p, os.path.relpath(p, sounds)[:-4].replace(os.sep, '/')))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda c: (c[1],) + examine(c[0], c[1], records.get(c[1])), clips))
    for name, line, problems in results:
        if not quiet or problems:
            print(line)
        failures.extend('%s: %s' % (name, p) for p in problems)
    for f in failures:
        print('FAIL', f, file=sys.stderr)
    print('%d clips checked, %d failures' % (len(clips), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
