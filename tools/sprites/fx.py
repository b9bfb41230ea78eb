# SPDX-License-Identifier: MIT
"""Particles and celebration pictures: confetti, sparkle, star, glow, big star, trophy; the fade cover."""
import math
from common import *

OL = 'stroke="%s" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"' % INK


def confetti(i):
    defs = Defs()
    if i == 1:      # star
        s = '<path d="%s" fill="%s" %s/>' % (round_star_path(32, 33, 27, 12, 5, -90, 0.2), YELLOW, OL)
        s += gloss_ellipse(24, 24, 5, 3, -35, 0.8)
    elif i == 2:    # shiny dot
        g = defs.rad([(0, lighter(PINK, 0.5)), (1, PINK)], 0.35, 0.35, 0.7)
        s = '<circle cx="32" cy="32" r="22" fill="%s" %s/>' % (g, OL) + gloss_ellipse(25, 24, 7, 4, -35, 0.8)
    elif i == 3:    # ribbon curl
        d = 'M10 40 C17 16 26 16 28 32 C30 48 38 48 42 32 C44 22 49 18 54 22'
        s = '<path d="%s" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (d, INK)
        s += '<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (d, SKY)
    else:           # paper strip
        s = ('<rect x="14" y="20" width="36" height="24" rx="6" fill="%s" %s transform="rotate(-24 32 32)"/>'
             '<rect x="19" y="25" width="14" height="5" rx="2.5" fill="#fff" opacity="0.6" transform="rotate(-24 32 32)"/>' % (GREEN, OL))
    return svg_doc(64, 64, s, defs)


def sparkle():
    defs = Defs()
    glow = defs.rad([(0, '#fffbe0', 0.9), (0.4, '#ffe680', 0.5), (1, '#ffe680', 0)])
    d = 'M64 6 C68 50 78 60 122 64 C78 68 68 78 64 122 C60 78 50 68 6 64 C50 60 60 50 64 6Z'
    s = '<circle cx="64" cy="64" r="62" fill="%s"/>' % glow
    s += '<path d="%s" fill="#fff6b8" stroke="#ffd23f" stroke-width="3" stroke-linejoin="round"/>' % d
    s += '<path d="M64 34 C66 58 70 62 94 64 C70 66 66 70 64 94 C62 70 58 66 34 64 C58 62 62 58 64 34Z" fill="#fff"/>'
    return svg_doc(128, 128, s, defs)


def star():
    defs = Defs()
    g = defs.rad([(0, '#fff3a0'), (0.6, YELLOW), (1, '#f5a623')], 0.4, 0.35, 0.7)
    s = '<path d="%s" fill="%s" %s/>' % (round_star_path(48, 51, 44, 20, 5, -90, 0.18), g, OL)
    s += gloss_ellipse(38, 34, 7, 4, -35, 0.8)
    return svg_doc(96, 96, s, defs)


def glow():
    defs = Defs()
    g = defs.rad([(0, '#ffffff', 1), (0.25, '#fffbe6', 0.75), (0.6, '#fff3c4', 0.25), (1, '#fff3c4', 0)])
    return svg_doc(128, 128, '<circle cx="64" cy="64" r="64" fill="%s"/>' % g, defs)


def big_star():
    defs = Defs()
    g = defs.rad([(0, '#fff6b0'), (0.55, YELLOW), (1, '#f59e0b')], 0.42, 0.38, 0.7)
    halo = defs.rad([(0, '#fff6c2', 0.9), (0.55, '#fff6c2', 0.4), (1, '#fff6c2', 0)])
    s = '<circle cx="256" cy="262" r="250" fill="%s"/>' % halo
    for i in range(12):   # soft rays
        a = i * 30
        s += ('<path d="M256 262 L%s %s L%s %s Z" fill="#fff3a0" opacity="0.35"/>'
              % (f(256 + 250 * math.cos(math.radians(a - 6))), f(262 + 250 * math.sin(math.radians(a - 6))),
                 f(256 + 250 * math.cos(math.radians(a + 6))), f(262 + 250 * math.sin(math.radians(a + 6)))))
    s += '<path d="%s" fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % (
        round_star_path(256, 272, 210, 100, 5, -90, 0.16), g, INK)
    s += '<path d="%s" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity="0.6"/>' % 'M190 150 Q220 96 244 82'
    s += face(256, 262, 3.6, mood='open')
    for x, y, r in ((120, 90, 14), (410, 120, 10), (430, 400, 12), (80, 380, 9)):
        s += '<path d="M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %sZ" fill="#fff"/>' % (
            x, y - 2 * r, x + 0.2 * r, y - 0.2 * r, x + 0.2 * r, y - 0.2 * r, x + 2 * r, y,
            x + 0.2 * r, y + 0.2 * r, x + 0.2 * r, y + 0.2 * r, x, y + 2 * r,
            x - 0.2 * r, y + 0.2 * r, x - 0.2 * r, y + 0.2 * r, x - 2 * r, y,
            x - 0.2 * r, y - 0.2 * r, x - 0.2 * r, y - 0.2 * r, x, y - 2 * r)
    return svg_doc(512, 512, s, defs)


def trophy():
    defs = Defs()
    gold = defs.lin([(0, '#f59e0b'), (0.35, '#ffd23f'), (0.55, '#fff3a0'), (0.75, '#ffd23f'), (1, '#e08a00')], 0, 0, 1, 0)
    O = 'stroke="%s" stroke-width="9" stroke-linejoin="round" stroke-linecap="round"' % INK
    s = ''
    # handles
    s += '<path d="M96 110 C30 110 30 210 120 232" fill="none" stroke="%s" stroke-width="34" stroke-linecap="round"/>' % INK
    s += '<path d="M96 110 C30 110 30 210 120 232" fill="none" stroke="#ffc83d" stroke-width="18" stroke-linecap="round"/>'
    s += '<path d="M304 110 C370 110 370 210 280 232" fill="none" stroke="%s" stroke-width="34" stroke-linecap="round"/>' % INK
    s += '<path d="M304 110 C370 110 370 210 280 232" fill="none" stroke="#ffc83d" stroke-width="18" stroke-linecap="round"/>'
    # cup, stem, base
    s += '<path d="M82 70 L318 70 C318 200 270 262 200 270 C130 262 82 200 82 70Z" fill="%s" %s/>' % (gold, O)
    s += '<ellipse cx="200" cy="70" rx="118" ry="20" fill="#ffe27a" %s/>' % O
    s += '<path d="M176 268 L224 268 L232 340 L168 340Z" fill="%s" %s/>' % (gold, O)
    s += '<rect x="112" y="336" width="176" height="40" rx="14" fill="%s" %s/>' % (gold, O)
    s += '<rect x="92" y="372" width="216" height="64" rx="18" fill="#b8763e" %s/>' % O
    s += '<rect x="140" y="390" width="120" height="28" rx="10" fill="#ffe27a" stroke="%s" stroke-width="5"/>' % INK
    s += '<path d="%s" fill="#fff6c2" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (round_star_path(200, 160, 58, 26, 5, -90, 0.18), INK)
    s += '<path d="M120 100 C120 170 140 210 170 236" fill="none" stroke="#fff" stroke-width="12" stroke-linecap="round" opacity="0.55"/>'
    return svg_doc(400, 460, s, defs)


def fade():
    """The cover a scene fades in from: a soft morning sky, pale at the horizon."""
    defs = Defs()
    g = defs.lin([(0, '#bfe3ff'), (0.7, '#eaf6ff'), (1, '#fff7e6')])
    return svg_doc(64, 64, '<rect width="64" height="64" fill="%s"/>' % g, defs)


def build():
    for i in range(1, 5):
        save('fx/confetti_%d' % i, confetti(i))
    save('fx/sparkle', sparkle())
    save('fx/star', star())
    save('fx/glow', glow(), quantize=False)
    save('fx/big_star', big_star())
    save('fx/trophy', trophy())
    save('fx/fade', fade(), quantize=False)
