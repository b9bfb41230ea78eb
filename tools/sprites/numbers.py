# SPDX-License-Identifier: MIT
"""Number pieces 1..10 in four looks, each with a matching shadow.

set1: fat rounded stroke digits (our own letterforms), rainbow, glossy tube look
set2: Quicksand Bold digits fattened with a round stroke, candy stripes
set3: our stroke digits with big polka dots
set4: Andika Bold digits as stickers: white ring, two-tone jelly colour

A shadow is drawn from exactly the same geometry as its piece (the outermost
outline shape), opaque dark slate with a thin light rim just inside its edge, on
the same canvas size: nothing of the background shows through it, the rim lifts
it off a green or blue backdrop, and a placed piece covers it whole.

Decorations are sized for the smallest screen (800 x 480, where a piece is about
90 px tall): set3's dots are few and large, and it carries no faces.
"""
from common import *

# Digit centre-lines in a 100 x 140 box (y down).  Stroked with round caps/joins.
SKEL = {
    0: 'M50 15 C88 15 88 125 50 125 C12 125 12 15 50 15 Z',
    1: 'M28 40 L56 17 L56 123 M30 123 L80 123',
    2: 'M22 46 C20 12 80 10 79 45 C78 72 42 90 22 123 L81 123',
    3: 'M24 32 C38 8 80 12 77 42 C75 60 60 66 46 66 C64 66 82 74 81 96 C80 130 34 132 21 109',
    4: 'M64 123 L64 17 L17 90 L85 90',
    5: 'M77 18 L33 18 L28 62 C42 52 82 50 81 89 C80 128 32 132 21 108',
    6: 'M72 21 C50 8 20 30 21 82 C22 112 38 124 52 124 C70 124 81 109 81 92 C81 73 68 62 52 62 C36 62 24 72 21 86',
    7: 'M19 18 L81 18 L42 123',
    8: 'M50 64 C14 60 16 14 50 14 C84 14 86 60 50 64 C10 70 10 125 50 125 C90 125 90 70 50 64 Z',
    9: 'M79 52 C79 30 66 17 50 17 C33 17 21 30 21 47 C21 64 34 76 50 76 C66 76 79 66 79 52 C80 96 66 121 28 121',
}
SW = 28        # body stroke width (units)
OW = 5         # outline width each side
PX = 1.5625    # pixels per unit -> a piece is about 200 x 256 px


def skeleton(n):
    """Returns (path data, box width) of number n (1..10)."""
    if n < 10:
        return SKEL[n], 100
    # "10": the 1 without its base, tucked close to the 0
    one = 'M8 40 L34 17 L34 123'
    zero = 'M114 15 C150 15 150 125 114 125 C78 125 78 15 114 15 Z'
    return one + ' ' + zero, 156


def canvas(width_units):
    x0, y0 = -14, -12
    w, h = width_units + 28, 164
    return (int(round(w * PX)), int(round(h * PX)), '%s %s %s %s' % (x0, y0, w, h))


def stroke(d, paint, width, extra=''):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (d, paint, width, extra))


SHADOW_RIM = '#eef4fb'
RIM = 4        # units of light rim inside the shadow's outer edge


def shadow_stroke(d, width):
    """The opaque shadow of a stroked shape: a light rim, then the dark body inside it."""
    return stroke(d, SHADOW_RIM, width) + stroke(d, SHADOW, width - 2 * RIM)


def shadow_text(n, family, size, x, y, width):
    """The same for a digit of a font, fattened by a round stroke of that width."""
    return (text_el(n, family, size, x, y, SHADOW_RIM, SHADOW_RIM, width) +
            text_el(n, family, size, x, y, SHADOW, SHADOW, width - 2 * RIM))


# ---------------------------------------------------------------- set 1
def set1(n, shadow=False):
    d, bw = skeleton(n)
    W, H, vb = canvas(bw)
    defs = Defs()
    if shadow:
        return svg_doc(W, H, shadow_stroke(d, SW + 2 * OW), defs, vb)
    c = RAINBOW[n - 1]
    grad = defs.lin([(0, lighter(c, 0.35)), (0.5, c), (1, darker(c, 0.22))], 0, -10, 0, 150, units='user')
    inside = defs.mask(stroke(d, '#fff', SW))
    body = stroke(d, INK, SW + 2 * OW)
    body += stroke(d, grad, SW)
    # soft lower shade and bright upper rim, both kept inside the body
    body += '<g mask="%s">%s%s</g>' % (
        inside,
        stroke(d, darker(c, 0.3), SW * 0.5, ' transform="translate(4 7)" opacity="0.35"'),
        stroke(d, '#fff', SW * 0.26, ' transform="translate(-4 -6)" opacity="0.6"'))
    return svg_doc(W, H, body, defs, vb)


# ---------------------------------------------------------------- set 3
SET3 = [ORANGE, TEAL, PINK, SKY, YELLOW, RED, GREEN, PURPLE, '#ff7b54', BLUE]


def set3(n, shadow=False):
    d, bw = skeleton(n)
    W, H, vb = canvas(bw)
    defs = Defs()
    wide = SW + 6
    if shadow:
        return svg_doc(W, H, shadow_stroke(d, wide + 2 * OW), defs, vb)
    c = SET3[n - 1]
    # Two dots across the stroke: at 800 x 480 each is still about 3 px wide.
    dots = defs.pattern(34, 34, '<rect width="34" height="34" fill="%s"/>'
                        '<circle cx="8.5" cy="8.5" r="7" fill="%s"/><circle cx="25.5" cy="25.5" r="7" fill="%s"/>'
                        % (c, lighter(c, 0.6), lighter(c, 0.6)), 'rotate(20)')
    inside = defs.mask(stroke(d, '#fff', wide))
    body = stroke(d, INK, wide + 2 * OW)
    body += stroke(d, dots, wide)
    body += '<g mask="%s">%s%s</g>' % (
        inside,
        stroke(d, darker(c, 0.35), wide * 0.55, ' transform="translate(4 8)" opacity="0.3"'),
        stroke(d, '#fff', wide * 0.22, ' transform="translate(-5 -6)" opacity="0.55"'))
    return svg_doc(W, H, body, defs, vb)


# ---------------------------------------------------------------- font sets
def text_el(n, family, size, x, y, paint, stroke_paint, sw, extra=''):
    return ('<text x="%s" y="%s" font-family="%s" font-weight="bold" font-size="%s" '
            'text-anchor="middle" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s>%d</text>'
            % (x, y, family, size, paint, stroke_paint, sw, extra, n))


SET2 = [PURPLE, RED, SKY, ORANGE, PINK, GREEN, YELLOW, TEAL, BLUE, '#ff7b54']


def set2(n, shadow=False):
    # "10" a little smaller than the single digits so that both glyphs and their outline
    # fit the canvas (at 168 they were cut at both sides).
    bw = 100 if n < 10 else 165
    W, H, vb = canvas(bw)
    defs = Defs()
    fam, size = 'Quicksand', 168 if n < 10 else 150
    x, y = bw / 2.0, 70 + 0.36 * size
    fat, ow = 11, 2 * OW + 2
    if shadow:
        return svg_doc(W, H, shadow_text(n, fam, size, x, y, fat + ow), defs, vb)
    c = SET2[n - 1]
    stripes = defs.pattern(22, 22, '<rect width="22" height="22" fill="%s"/><rect width="10" height="22" fill="%s"/>'
                           % (c, lighter(c, 0.38)), 'rotate(35)')
    inside = defs.mask(text_el(n, fam, size, x, y, '#fff', '#fff', fat))
    body = text_el(n, fam, size, x, y, INK, INK, fat + ow)
    body += text_el(n, fam, size, x, y, stripes, stripes, fat)
    body += '<g mask="%s">%s%s</g>' % (
        inside,
        text_el(n, fam, size, x + 3, y + 7, 'none', darker(c, 0.35), 10, ' opacity="0.35"'),
        text_el(n, fam, size, x - 3, y - 5, 'none', '#fff', 5, ' opacity="0.65"'))
    return svg_doc(W, H, body, defs, vb)


SET4 = [GREEN, PINK, ORANGE, PURPLE, SKY, YELLOW, RED, TEAL, '#ff7b54', BLUE]


def set4(n, shadow=False):
    bw = 100 if n < 10 else 160
    W, H, vb = canvas(bw)
    defs = Defs()
    fam, size = 'Andika', 158 if n < 10 else 140  # at 150 the outline of the 0 was cut
    x, y = bw / 2.0 - (3 if n == 10 else 0), 70 + 0.36 * size
    ring, ow = 10, 2 * OW - 2
    if shadow:
        return svg_doc(W, H, shadow_text(n, fam, size, x, y, ring + ow + 4), defs, vb)
    c = SET4[n - 1]
    jelly = defs.lin([(0, lighter(c, 0.3)), (0.55, c), (0.551, darker(c, 0.12)), (1, darker(c, 0.2))], 0, 0, 0, 130, units='user')
    inside = defs.mask(text_el(n, fam, size, x, y, '#fff', 'none', 0))
    body = text_el(n, fam, size, x, y, INK, INK, ring + ow + 4)
    body += text_el(n, fam, size, x, y, '#fff', '#fff', ring + 4)
    body += text_el(n, fam, size, x, y, jelly, 'none', 0)
    top = y - 0.72 * size
    body += '<g mask="%s">%s%s</g>' % (
        inside,
        '<rect x="-20" y="%s" width="%s" height="%s" rx="12" fill="#fff" opacity="0.28"/>' % (f(top - 10), bw + 40, f(0.2 * size)),
        '<ellipse cx="%s" cy="%s" rx="9" ry="5" fill="#fff" opacity="0.8" transform="rotate(-35 %s %s)"/>'
        % (f(x - 0.17 * size), f(top + 22), f(x - 0.17 * size), f(top + 22)))
    return svg_doc(W, H, body, defs, vb)


def build():
    for s, fn in ((1, set1), (2, set2), (3, set3), (4, set4)):
        for n in range(1, 11):
            save('numbers/set%d/%d' % (s, n), fn(n))
            save('numbers/set%d_shadow/%d' % (s, n), fn(n, shadow=True))
