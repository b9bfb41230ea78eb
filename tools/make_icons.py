#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the application icon from the logo's balloons: data/icons/numbers.svg and a PNG
per usual hicolor size (data/icons/<size>.png), rendered with rsvg-convert; and the browser
page's icons (data/icons/web/): the same icon at 192 and 512 px, and a maskable one, whose
sky fills the square and whose balloons keep inside the middle circle a launcher may cut.

Usage: make_icons.py
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sprites'))
from common import need_packages, Defs, svg_doc, INK, INK_SOFT, RED, YELLOW, SKY, PINK, ROOT  # noqa: E402
import pop  # noqa: E402
import ui  # noqa: E402

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
OUT = os.path.join(ROOT, 'data', 'icons')
WEB_SIZES = [192, 512]
WEB_OUT = os.path.join(OUT, 'web')


def balloon(defs, n, colour, cx, top, scale, tilt):
    """A logo balloon (160 x 240 box) with its white digit, centred on cx, tilted about its knot."""
    knot_y = top + 182 * scale
    body = '<g transform="translate(%s %s) scale(%s) translate(-80 0)">%s</g>' % (
        cx, top, scale, pop.balloon_body(defs, colour, face_on=False))
    digit = ui.digit_mark(n, cx, top + 92 * scale, 0.6 * scale)
    return '<g transform="rotate(%s %s %s)">%s%s</g>' % (tilt, cx, knot_y, body, digit)


def scenery(defs):
    """The sky and the two hills, over the whole 512 square."""
    sky = defs.lin([(0, '#7cc8ff'), (1, '#d7f1ff')], 0, 0, 0, 1)
    s = '<rect width="512" height="512" fill="%s"/>' % sky
    s += '<path d="M0 420 C150 370 330 450 512 400 V512 H0Z" fill="#8fdc6a"/>'
    s += '<path d="M0 460 C170 430 340 490 512 450 V512 H0Z" fill="#5fc25a"/>'
    return s


def balloons(defs):
    """The three balloons on their strings, tied with a bow."""
    s = ''
    spots = [(1, RED, 150, 96, 1.15, -14), (3, SKY, 362, 96, 1.15, 14), (2, YELLOW, 256, 40, 1.35, 0)]
    for n, c, cx, top, sc, tilt in spots:
        s += '<path d="M%s %s C%s %s 256 420 256 452" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            cx, top + 200 * sc, cx, top + 260 * sc, INK_SOFT)
    for spot in spots:
        s += balloon(defs, *spot)
    s += '<path d="M232 452 Q256 436 280 452 Q272 476 256 468 Q240 476 232 452Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (PINK, INK)
    return s


def icon():
    defs = Defs()
    back = scenery(defs)
    frame = '<rect x="16" y="16" width="480" height="480" rx="96"%s/>'
    clip = defs.clip(frame % '')
    s = '<g clip-path="%s">' % clip
    s += back + balloons(defs)
    s += '</g>'
    s += frame % (' fill="none" stroke="%s" stroke-width="10"' % INK)
    return svg_doc(512, 512, s, defs)


def maskable_icon():
    """Full bleed, no frame: a launcher cuts its own shape (a circle at the least, 80 % of
    the side across), so the balloons shrink about the middle to stay whole inside it."""
    defs = Defs()
    s = scenery(defs)
    s += '<g transform="translate(256 262) scale(0.7) translate(-256 -256)">%s</g>' % balloons(defs)
    return svg_doc(512, 512, s, defs)


def render(src, dst, size):
    subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', dst, src], check=True)
    subprocess.run(['pngquant', '--force', '--skip-if-larger', '--quality', '80-100', '--output', dst, dst])


def write_svg(folder, name, svg):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, 'w') as f:
        f.write(svg)
    return path


def main():
    need_packages('SPRITE')
    src = write_svg(OUT, 'numbers.svg', icon())
    for size in SIZES:
        render(src, os.path.join(OUT, '%d.png' % size), size)
    masked = write_svg(WEB_OUT, 'maskable.svg', maskable_icon())
    for size in WEB_SIZES:
        render(src, os.path.join(WEB_OUT, 'icon-%d.png' % size), size)
        render(masked, os.path.join(WEB_OUT, 'maskable-%d.png' % size), size)
    print('icon: %s, %d PNGs and %d for the browser page' % (src, len(SIZES), 2 * len(WEB_SIZES)))


if __name__ == '__main__':
    main()
