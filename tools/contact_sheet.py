#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes tools/out/contact_sheet.png showing every sprite with its name, and
prints every sound clip with its duration.

Usage: contact_sheet.py [prefix ...]   e.g. contact_sheet.py numbers ui
Sprites are shown on a light sky tint so shadows and white parts stay visible.
Large sprites (backgrounds) are scaled down to fit a tile.
"""
import os
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
SPR = os.path.join(ROOT, 'assets', 'sprites')
SND = os.path.join(ROOT, 'assets', 'sounds')
OUT = os.path.join(TOOLS, 'out')


def natural(s):
    import re
    return [int(t) if t.isdigit() else t for t in re.split(r'(\d+)', s)]


def main(prefixes):
    sys.path.insert(0, os.path.join(TOOLS, 'sprites'))
    import common
    common.need_packages('CONTACT_SHEET')
    os.makedirs(OUT, exist_ok=True)
    names = []
    for dp, _, files in os.walk(SPR):
        for fn in files:
            if fn.endswith('.png'):
                names.append(os.path.relpath(os.path.join(dp, fn), SPR)[:-4])
    names.sort(key=natural)
    if prefixes:
        names = [n for n in names if any(n.startswith(p) for p in prefixes)]
    if names:
        args = ['montage']
        for n in names:
            args += ['-label', n, os.path.join(SPR, n + '.png')]
        tag = '_'.join(p.replace('/', '-') for p in prefixes) or 'all'
        dst = os.path.join(OUT, 'contact_sheet.png' if tag == 'all' else 'sheet_%s.png' % tag)
        args += ['-tile', '10x', '-geometry', '180x180+6+6', '-background', '#dff1fb',
                 '-font', 'DejaVu-Sans', '-pointsize', '11', dst]
        subprocess.run(args, check=True)
        print('sheet: %s (%d sprites)' % (dst, len(names)))
    if not prefixes:
        clips = []
        for dp, _, files in os.walk(SND):
            for fn in files:
                if fn.endswith('.ogg'):
                    clips.append(os.path.relpath(os.path.join(dp, fn), SND)[:-4])
        clips.sort(key=natural)
        for c in clips:
            d = subprocess.run(['soxi', '-D', os.path.join(SND, c + '.ogg')],
                               capture_output=True, text=True).stdout.strip()
            print('sound  %-30s %6.3f s' % (c, float(d)))
        print('%d sprites, %d clips' % (len(names), len(clips)))


if __name__ == '__main__':
    main(sys.argv[1:])
