#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How well a recogniser understands the spoken clips: a tool for whoever changes a voice.

    tools/judge_voices.py [--assets DIR] [--voices DIR] [--detail] [LANG ...]

(--voices: the folder of the languages' tables, tools/voices by default; with --assets, to
judge the clips of another checkout against its own tables.)

Every clip of each language's phrases.tsv is heard by Debian's pocketsphinx (its US English
model, pocketsphinx-en-us) in five listening conditions: clean; a little noise (white noise
20 dB under the clip); 6 % fast and 6 % slow (played faster or slower, pitch and all); and a
tablet's speaker (only 400 Hz to 6 kHz). English is heard with the model's own dictionary
and language model (any English word may come out: "four" heard as "fire" counts as wrong).
Every other language is heard through a closed grammar of its own table (the number words
and the phrases, each a whole alternative), each word pronounced as espeak-ng says it in
that language, its IPA mapped onto the English model's phones: a clip counts when the
grammar's best match is its own line, so a phrase heard as a number word (or one phrase as
another) shows up.

Prints, per language and voice, the number words and the phrases recognised (out of the
clips times five conditions), and with --detail every clip missed, with what was heard in
each condition. Not a test: recognisers of this kind are far from a child's ear, so the
figures compare two renderings of the same words rather than pass or fail one.
Needs: pocketsphinx pocketsphinx-en-us espeak-ng sox python3.
"""
import concurrent.futures, math, os, random, re, struct, subprocess, sys, tempfile, unicodedata, wave

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL = '/usr/share/pocketsphinx/model/en-us'
RATE = 16000
NOISE_DB = -20.0
FLOOR_DB = -45.0
CONDITIONS = (
    ('clean', []),
    ('noise', None),  # mixed in here, with a fixed seed
    ('fast', ['speed', '1.06']),
    ('slow', ['speed', '0.94']),
    ('tablet', ['sinc', '400-6000']),
)
ESPEAK = {'de': 'de', 'fr': 'fr', 'es': 'es', 'pt': 'pt-br', 'it': 'it', 'ru': 'ru', 'ca': 'ca', 'cs': 'cs',
          'fi': 'fi'}

# IPA (as espeak-ng writes it) to the phones of the CMU English model: the nearest English
# sound, so a word of another language is heard the way an English ear would hear it.
CLUSTERS = {
    'aɪ': 'AY', 'aʊ': 'AW', 'ɔɪ': 'OY', 'eɪ': 'EY', 'oʊ': 'OW', 'əʊ': 'OW', 'ts': 'T S', 'tʃ': 'CH',
    'dʒ': 'JH', 'tɕ': 'CH', 'dʑ': 'JH', 'tʂ': 'CH', 'dz': 'D Z', 'r̝': 'R ZH', 'ie': 'IY EH', 'uo': 'UW OW',
    'yø': 'UW ER', 'ɛi': 'EY', 'ei': 'EY', 'ai': 'AY', 'au': 'AW', 'ou': 'OW', 'oi': 'OY', 'ui': 'UW IY',
    'eu': 'EH UW', 'ɔy': 'OY', 'ɑː': 'AA',
}
SINGLE = {
    'a': 'AA', 'ɑ': 'AA', 'ɐ': 'AH', 'ʌ': 'AH', 'ə': 'AH', 'æ': 'AE', 'e': 'EY', 'ɛ': 'EH', 'i': 'IY',
    'ɪ': 'IH', 'o': 'OW', 'ɔ': 'AO', 'u': 'UW', 'ʊ': 'UH', 'y': 'UW', 'ʏ': 'UH', 'ø': 'ER', 'œ': 'ER',
    'ɜ': 'ER', 'ɚ': 'ER', 'ɝ': 'ER', 'ɯ': 'UW', 'ɨ': 'IH', 'ɵ': 'AH', 'ɒ': 'AA', 'ɤ': 'AH', 'ɘ': 'AH',
    'p': 'P', 'b': 'B', 't': 'T', 'd': 'D', 'k': 'K', 'g': 'G', 'ɡ': 'G', 'f': 'F', 'v': 'V', 's': 'S',
    'z': 'Z', 'ʃ': 'SH', 'ʒ': 'ZH', 'θ': 'TH', 'ð': 'DH', 'h': 'HH', 'x': 'HH', 'χ': 'HH', 'ç': 'HH',
    'ɦ': 'HH', 'm': 'M', 'n': 'N', 'ŋ': 'NG', 'ɲ': 'N Y', 'l': 'L', 'ɭ': 'L', 'ʎ': 'L Y', 'ɫ': 'L',
    'r': 'R', 'ɾ': 'R', 'ʁ': 'R', 'ʀ': 'R', 'ɹ': 'R', 'j': 'Y', 'w': 'W', 'ɥ': 'W', 'ɕ': 'SH',
    'ʑ': 'ZH', 'ʂ': 'SH', 'ʐ': 'ZH', 'c': 'K', 'ɟ': 'G', 'β': 'V', 'ɣ': 'G', 'ʋ': 'V', 'ɱ': 'M',
}


VOICES = os.path.join(HERE, 'voices')


def table(lang):
    out = []
    for line in open(os.path.join(VOICES, lang, 'phrases.tsv'), encoding='utf-8'):
        if line.strip() and not line.startswith('#'):
            path, voice, text = line.rstrip('\n').split('\t')[:3]
            out.append((path, voice, text))
    return out


def words_of(text):
    """The words of a line as the grammar holds them: stress marks and punctuation gone."""
    text = unicodedata.normalize('NFC', text.replace('+', '')).lower()
    return [w for w in re.split(r"[^\w'-]+", text) if w.strip("'-")]


def phones(lang, word):
    ipa = subprocess.run(['espeak-ng', '-q', '--ipa', '--sep=_', '-v', ESPEAK[lang], '--', word],
                         capture_output=True, text=True, check=True).stdout
    out = []
    for token in re.split(r'[_\s]+', ipa.strip()):
        token = token.replace('ˈ', '').replace('ˌ', '').replace('ː', '').replace('ˑ', '')
        if token in CLUSTERS:
            out.append(CLUSTERS[token])
            continue
        for ch in unicodedata.normalize('NFD', token):
            if ch in SINGLE:
                out.append(SINGLE[ch])
    return ' '.join(out)


def read16(path):
    raw = subprocess.run(['sox', '-R', path, '-t', 's16', '-r', str(RATE), '-c', '1', '-', 'pad', '0.3', '0.3'],
                         capture_output=True, check=True).stdout
    return list(struct.unpack('<%dh' % (len(raw) // 2), raw))


def write16(path, x):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack('<%dh' % len(x), *[max(-32768, min(32767, int(v))) for v in x]))


def listen(clip, out_base, seed):
    """Writes the clip in every condition: out_base.<condition>.wav. Each has a faint floor
    (FLOOR_DB under the clip) over its pads too: on digital silence the recogniser's result
    swings with a few milliseconds more or less of it before the word."""
    x = read16(clip)
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    floor = random.Random(-1 - seed)
    x = [v + floor.gauss(0, rms * 10 ** (FLOOR_DB / 20)) for v in x]
    clean = out_base + '.clean.wav'
    write16(clean, x)
    for name, effect in CONDITIONS[1:]:
        dst = '%s.%s.wav' % (out_base, name)
        if effect is None:
            rng = random.Random(seed)
            sd = rms * 10 ** (NOISE_DB / 20)
            write16(dst, [v + rng.gauss(0, sd) for v in x])
        else:
            subprocess.run(['sox', '-R', clean, '-r', str(RATE), dst] + effect, check=True, capture_output=True)


def recognise(work, names, lang, grammar=None):
    ctl = os.path.join(work, 'ctl')
    with open(ctl, 'w') as f:
        f.write('\n'.join(names) + '\n')
    hyp = os.path.join(work, 'hyp')
    args = ['pocketsphinx_batch', '-adcin', 'yes', '-cepdir', work, '-cepext', '.wav', '-ctl', ctl,
            '-hyp', hyp, '-hmm', os.path.join(MODEL, 'en-us')]
    if grammar:
        args += ['-jsgf', grammar[0], '-dict', grammar[1]]
    else:
        args += ['-lm', os.path.join(MODEL, 'en-us.lm.bin'), '-dict', os.path.join(MODEL, 'cmudict-en-us.dict')]
    with open(os.path.join(work, 'log'), 'w') as log:
        subprocess.run(args, stdout=log, stderr=log, check=True)
    heard = {}
    for line in open(hyp, encoding='utf-8', errors='replace'):
        m = re.match(r'^(.*) \((\S+)(?: [-\d]+)?\)\s*$', line.rstrip('\n'))
        if m:
            heard[m.group(2)] = m.group(1).strip()
    return heard


# One spelling for what an English ear hears alike ("you're" is "you are").
ENGLISH_ALIKE = {"you're": 'you are', "that's": 'that is', "let's": 'let us', "it's": 'it is', 'hurray': 'hooray'}


def english(text):
    return ' '.join(ENGLISH_ALIKE.get(w, w) for w in words_of(text))


def make_grammar(lang, lines, work):
    """A JSGF grammar with one alternative per distinct line, and its dictionary; the words
    get ids (w0, w1 ...), so any spelling is safe. Returns the files and the line of each
    word sequence."""
    ids, seq_line, alts = {}, {}, []
    for _, _, text in lines:
        seq = []
        for w in words_of(text):
            if w not in ids:
                ids[w] = 'w%d' % len(ids)
            seq.append(ids[w])
        key = ' '.join(seq)
        if key not in seq_line:
            seq_line[key] = text
            alts.append(key)
    gram, dic = os.path.join(work, 'g.jsgf'), os.path.join(work, 'g.dict')
    with open(gram, 'w') as f:
        f.write('#JSGF V1.0;\ngrammar table;\npublic <line> = %s;\n' % ' | '.join('( %s )' % a for a in alts))
    with open(dic, 'w') as f:
        for w, i in ids.items():
            f.write('%s %s\n' % (i, phones(lang, w) or 'AH'))
    names = {i: w for w, i in ids.items()}
    return (gram, dic), seq_line, names


def judge(lang, assets, detail):
    lines = table(lang)
    prefix = '' if lang == 'en' else lang + '/'
    with tempfile.TemporaryDirectory() as work:
        names = []
        for k, (path, _, _) in enumerate(lines):
            listen(os.path.join(assets, 'sounds', prefix + path + '.ogg'), os.path.join(work, 'c%d' % k), k)
            names += ['c%d.%s' % (k, c) for c, _ in CONDITIONS]
        if lang == 'en':
            heard = recognise(work, names, lang)
            said = lambda k, h: english(h) == english(lines[k][2])
            shown = lambda h: h
        else:
            grammar, seq_line, word_names = make_grammar(lang, lines, work)
            heard = recognise(work, names, lang, grammar)
            said = lambda k, h: seq_line.get(h) == lines[k][2]
            shown = lambda h: ' '.join(word_names.get(w, w) for w in h.split())
    rows, missed = {}, []
    for k, (path, voice, text) in enumerate(lines):
        kind = 'numbers' if path.startswith('voices/') else 'phrases'
        got = [(c, heard.get('c%d.%s' % (k, c), '')) for c, _ in CONDITIONS]
        ok = sum(1 for _, h in got if said(k, h))
        r = rows.setdefault((voice, kind), [0, 0])
        r[0] += ok
        r[1] += len(got)
        if ok < len(got):
            missed.append('  %-3s %-6s %-28s %d/%d  %s' % (lang, voice, text, ok, len(got), '; '.join(
                '%s: %s' % (c, shown(h) or '-') for c, h in got if not said(k, h))))
    return lang, rows, missed if detail else []


def main(argv):
    global VOICES
    detail = '--detail' in argv
    assets = os.path.join(HERE, '..', 'assets')
    values = set()
    for opt in ('--assets', '--voices'):
        if opt in argv:
            values.add(argv[argv.index(opt) + 1])
    if '--assets' in argv:
        assets = argv[argv.index('--assets') + 1]
    if '--voices' in argv:
        VOICES = argv[argv.index('--voices') + 1]
    langs = [a for a in argv if not a.startswith('--') and a not in values] or \
        sorted(d for d in os.listdir(VOICES) if os.path.isfile(os.path.join(VOICES, d, 'phrases.tsv')))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda l: judge(l, assets, detail), langs))
    print('| lang | voice | numbers | phrases |')
    print('|---|---|---|---|')
    for lang, rows, _ in results:
        for voice in ('female', 'male'):
            n = rows.get((voice, 'numbers'), [0, 0])
            p = rows.get((voice, 'phrases'), [0, 0])
            print('| %s | %s | %d/%d | %d/%d |' % (lang, voice, n[0], n[1], p[0], p[1]))
    for _, _, missed in results:
        for m in missed:
            print(m)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
