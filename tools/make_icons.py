#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the application icon from the logo's balloons: data/icons/numbers.svg and a PNG
per usual hicolor size (data/icons/<size>.png), rendered with rsvg-convert.

Usage: make_icons.py
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sprites'))
from common import Defs, svg_doc, INK, INK_SOFT, RED, YELLOW, SKY, PINK, ROOT  # noqa: E402
import pop  # noqa: E402
import ui  # noqa: E402

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
OUT = os.path.join(ROOT, 'data', 'icons')


def balloon(defs, n, colour, cx, top, scale, tilt):
    """A logo balloon (160 x 240 box) with its white digit, centred on cx, tilted about its knot."""
    knot_y = top + 182 * scale
    body = '<g transform="translate(%s %s) scale(%s) translate(-80 0)">%s</g>' % (
        cx, top, scale, pop.balloon_body(defs, colour, face_on=False))
    digit = ui.digit_mark(n, cx, top + 92 * scale, 0.6 * scale)
    return '<g transform="rotate(%s %s %s)">%s%s</g>' % (tilt, cx, knot_y, body, digit)


def icon():
    defs = Defs()
    sky = defs.lin([(0, '#7cc8ff'), (1, '#d7f1ff')], 0, 0, 0, 1)
    frame = '<rect x="16" y="16" width="480" height="480" rx="96"%s/>'
    clip = defs.clip(frame % '')
    s = '<g clip-path="%s">' % clip
    s += '<rect width="512" height="512" fill="%s"/>' % sky
    s += '<path d="M0 420 C150 370 330 450 512 400 V512 H0Z" fill="#8fdc6a"/>'
    s += '<path d="M0 460 C170 430 340 490 512 450 V512 H0Z" fill="#5fc25a"/>'
    spots = [(1, RED, 150, 96, 1.15, -14), (3, SKY, 362, 96, 1.15, 14), (2, YELLOW, 256, 40, 1.35, 0)]
    for n, c, cx, top, sc, tilt in spots:
        s += '<path d="M%s %s C%s %s 256 420 256 452" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            cx, top + 200 * sc, cx, top + 260 * sc, INK_SOFT)
    for spot in spots:
        s += balloon(defs, *spot)
    s += '<path d="M232 452 Q256 436 280 452 Q272 476 256 468 Q240 476 232 452Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (PINK, INK)
    s += '</g>'
    s += frame % (' fill="none" stroke="%s" stroke-width="10"' % INK)
    return svg_doc(512, 512, s, defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    src = os.path.join(OUT, 'numbers.svg')
    with open(src, 'w') as f:
        f.write(icon())
    for size in SIZES:
        dst = os.path.join(OUT, '%d.png' % size)
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', dst, src], check=True)
        subprocess.run(['pngquant', '--force', '--skip-if-larger', '--quality', '80-100', '--output', dst, dst])
    print('icon: %s and %d PNGs' % (src, len(SIZES)))


if __name__ == '__main__':
    main()
