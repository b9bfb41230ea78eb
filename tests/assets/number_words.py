#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""No praise or encouragement says a number: in a game that teaches the number words, "High
five!" after a right answer teaches five. Every line of tools/voices/<lang>/phrases.tsv but
the number words themselves is checked against its language's number words 1 to 10 (every
form a child hears: genders, and words spelt otherwise that sound the same), matched as whole
words, without regard to case, accents or the stress marks of the respellings."""
import os, re, sys, unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

NUMBER_WORDS = {
    'en': 'one won two three four five six seven eight ate nine ten',
    'de': 'eins ein eine einen einem einer eines zwei zwo drei vier fünf sechs sieben acht neun zehn',
    'fr': 'un une deux trois quatre cinq six sept cet cette huit neuf dix',
    'es': 'uno una un dos tres cuatro cinco seis siete ocho nueve diez',
    'pt': 'um uma dois duas três quatro cinco seis sete oito nove dez',
    'it': 'uno una un due tre quattro cinque sei sette otto nove dieci',
    'ca': 'un u una dos dues tres quatre cinc sis set vuit nou deu',
    'cs': 'jedna jeden jedno dva dvě tři čtyři pět šest sedm osm devět deset',
    'fi': 'yksi kaksi kolme neljä viisi kuusi seitsemän kahdeksan yhdeksän kymmenen',
    'ru': 'один одна одно два две три четыре пять шесть семь восемь девять десять',
}


def fold(word):
    """Lower case without accents (ё is е), so "Três" and "tres" are one word."""
    word = unicodedata.normalize('NFD', word.casefold().replace('ё', 'е'))
    return ''.join(c for c in word if not unicodedata.combining(c))


def words(text):
    return [w for w in re.split(r"[^\w]+", text.replace('+', '')) if w]


def number_words_in(lang, text):
    """The words of text that are number words of lang, as text spells them."""
    numbers = set(fold(w) for w in NUMBER_WORDS[lang].split())
    return [w for w in words(text) if fold(w) in numbers]


# The matcher itself: (language, line, the number words it must find).
CASES = [
    ('en', 'High five!', ['five']),
    ('en', 'Oops! Try another one!', ['one']),
    ('en', 'Someone is often tender!', []),         # whole words only
    ('it', 'Sei una stella!', ['Sei', 'una']),
    ('fr', 'Essaie un autre !', ['un']),
    ('es', '¡Choca esos CINCO!', ['CINCO']),
    ('pt', 'Tres vezes!', ['Tres']),                 # without its accent
    ('ru', 'Дай п+ять!', ['пять']),                  # through a stress mark
    ('fr', 'Cette fois !', ['Cette']),               # sounds as sept
    ('ca', 'Xoca-la!', []),
    ('de', 'Gib mir fünf!', ['fünf']),
]


def main():
    bad = 0
    for lang, text, want in CASES:
        got = number_words_in(lang, text)
        if want != got:
            print('matcher: %s "%s" gives %s, not %s' % (lang, text, got, want))
            bad = 1
    voices = os.path.join(ROOT, 'tools', 'voices')
    langs = sorted(d for d in os.listdir(voices) if os.path.isfile(os.path.join(voices, d, 'phrases.tsv')))
    for lang in langs:
        if lang not in NUMBER_WORDS:
            print('%s: no number words listed for this language' % lang)
            bad = 1
            continue
        for line in open(os.path.join(voices, lang, 'phrases.tsv'), encoding='utf-8'):
            if not line.strip() or line.startswith('#'):
                continue
            path, _, text = line.rstrip('\n').split('\t')[:3]
            if path.startswith('voices/'):
                continue
            found = number_words_in(lang, text)
            if found:
                print('%s %s: "%s" says %s' % (lang, path, text, ', '.join(found)))
                bad = 1
    print('number words: %d languages checked, %s' % (len(langs), 'failures' if bad else 'no phrase says a number'))
    return bad


if __name__ == '__main__':
    sys.exit(main())
