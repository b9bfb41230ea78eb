# SPDX-License-Identifier: MIT
"""Pop scene: nine smiling balloons, four rockets with a four-frame flame."""
import math
from common import *

OL = 'stroke="%s" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"' % INK
BALLOON_COLOURS = [RED, ORANGE, YELLOW, GREEN, TEAL, SKY, BLUE, PURPLE, PINK]
MOODS = ['smile', 'open', 'smile', 'smile', 'open', 'smile', 'open', 'smile', 'open']


def balloon_body(defs, c, mood='smile', cx=80, cy=0, s=1.0, face_on=True):
    """A balloon in a 160 x 240 box (x0 = cx - 80, y0 = cy)."""
    g = defs.rad([(0, lighter(c, 0.55)), (0.45, c), (1, darker(c, 0.3))], 0.35, 0.3, 0.8)
    T = 'translate(%s %s) scale(%s)' % (f(cx - 80 * s), f(cy), s)
    body = 'M80 12 C128 12 150 50 150 90 C150 138 112 176 80 182 C48 176 10 138 10 90 C10 50 32 12 80 12Z'
    out = '<g transform="%s">' % T
    out += '<path d="M80 192 C70 204 92 214 80 226 C72 234 84 238 82 240" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK_SOFT
    out += '<path d="M80 180 L70 194 Q80 198 90 194Z" fill="%s" %s/>' % (darker(c, 0.1), OL.replace('5"', '4"'))
    out += '<path d="%s" fill="%s" %s/>' % (body, g, OL)
    out += gloss_ellipse(48, 56, 17, 28, 28, 0.55) + '<circle cx="42" cy="100" r="6" fill="#fff" opacity="0.5"/>'
    if face_on:
        out += face(80, 98, 1.5, mood=mood)
    return out + '</g>'


def balloon(c, mood):
    defs = Defs()
    return svg_doc(160, 240, balloon_body(defs, c, mood), defs)


ROCKETS = [(RED, '#ffffff', SKY), (SKY, '#ffffff', ORANGE), (GREEN, YELLOW, PINK), (PURPLE, '#ffe9fb', YELLOW)]


def rocket(i):
    accent, bodyc, window = ROCKETS[i]
    defs = Defs()
    gb = defs.lin([(0, darker(bodyc, 0.12)), (0.3, bodyc), (0.55, lighter(bodyc, 0.5)), (1, darker(bodyc, 0.2))], 0, 0, 1, 0)
    ga = defs.lin([(0, darker(accent, 0.15)), (0.35, accent), (0.6, lighter(accent, 0.35)), (1, darker(accent, 0.25))], 0, 0, 1, 0)
    s = ''
    # fins behind the body
    s += '<path d="M38 150 C14 170 10 200 14 226 L46 206Z" fill="%s" %s/>' % (ga, OL)
    s += '<path d="M102 150 C126 170 130 200 126 226 L94 206Z" fill="%s" %s/>' % (ga, OL)
    # nozzle
    s += '<path d="M50 214 L90 214 L96 236 L44 236Z" fill="#8b93a8" %s/>' % OL
    s += '<rect x="44" y="230" width="52" height="8" rx="3" fill="#6c7389" %s/>' % OL.replace('5"', '3"')
    # body
    s += '<path d="M70 10 C100 30 112 80 110 130 C109 170 104 200 96 218 L44 218 C36 200 31 170 30 130 C28 80 40 30 70 10Z" fill="%s" %s/>' % (gb, OL)
    # nose cone
    s += '<path d="M70 10 C88 22 98 40 103 58 C82 66 58 66 37 58 C42 40 52 22 70 10Z" fill="%s" %s/>' % (ga, OL)
    # band
    s += '<path d="M34 190 C58 198 82 198 106 190 L101 214 C80 220 60 220 39 214Z" fill="%s" %s/>' % (ga, OL)
    # window with a face peeking
    gw = defs.rad([(0, lighter(window, 0.6)), (1, window)], 0.4, 0.35, 0.7)
    s += '<circle cx="70" cy="112" r="28" fill="#d9dde8" %s/>' % OL
    s += '<circle cx="70" cy="112" r="19" fill="%s" stroke="%s" stroke-width="3"/>' % (gw, INK)
    s += face(70, 110, 0.8, cheeks=None, spread=0.85)
    s += '<path d="M58 102 A14 14 0 0 1 72 96" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
    for y in (158, 172):
        s += '<circle cx="70" cy="%d" r="3.5" fill="%s" opacity="0.5"/>' % (y, INK)
    s += gloss_ellipse(48, 90, 5, 26, 8, 0.5)
    return svg_doc(140, 260, s, defs)


def flame(i):
    """Frame i of the rocket flame; 80 x 140, pointing down, top = nozzle."""
    defs = Defs()
    wob = [(0, 1.0), (6, 0.86), (-5, 0.95), (3, 0.8)][i]
    dx, k = wob
    L = 128 * k

    def tongue(w, length, sway):
        return ('M%s 2 C%s %s %s %s %s %s C%s %s %s %s %s 2 Q40 -4 %s 2Z'
                % (f(40 - w * 0.7), f(40 - w * 1.25), f(length * 0.28), f(40 - w * 0.5 + sway), f(length * 0.72),
                   f(40 + sway), f(length), f(40 + w * 0.5 + sway), f(length * 0.72), f(40 + w * 1.25), f(length * 0.28),
                   f(40 + w * 0.7), f(40 - w * 0.7)))
    go = defs.lin([(0, '#ffd23f'), (1, '#ff5a3a')], 0, 0, 0, 1)
    s = '<path d="%s" fill="%s" opacity="0.95" stroke="#ff7b3a" stroke-width="2" stroke-linejoin="round"/>' % (tongue(30, L, dx), go)
    s += '<path d="%s" fill="#ffe066"/>' % tongue(19, L * 0.72, dx * 0.6)
    s += '<path d="%s" fill="#fffbe6"/>' % tongue(9, L * 0.42, dx * 0.3)
    # little sparks
    sp = [(16, 0.9), (64, 0.75), (24, 0.62), (58, 0.95)]
    for j in range(2):
        x, t = sp[(i + j) % 4]
        s += '<circle cx="%s" cy="%s" r="%s" fill="#ffd23f"/>' % (x, f(L * t), 3 + j)
    return svg_doc(80, 140, s, defs)


def build():
    for i, c in enumerate(BALLOON_COLOURS):
        save('pop/balloon_%d' % (i + 1), balloon(c, MOODS[i]))
    for i in range(4):
        save('pop/rocket_%d' % (i + 1), rocket(i))
        save('pop/flame_%d' % (i + 1), flame(i))
