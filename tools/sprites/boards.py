# SPDX-License-Identifier: MIT
"""Answer boards, dialog panels and the wooden shelf."""
import math
import random
from common import *


def panel_board(w, h, c, r=None, inner=True, defs=None, ow=8):
    """A chunky rounded board: dark outline, coloured frame, light inner panel."""
    defs = defs or Defs()
    r = r if r is not None else min(w, h) * 0.22
    g = defs.lin([(0, lighter(c, 0.25)), (0.5, c), (1, darker(c, 0.2))], 0, 0, 0, 1)
    m = ow / 2.0 + 2
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" opacity="0.25"/>' % (
        f(m + 2), f(m + 8), f(w - 2 * m - 4), f(h - 2 * m - 6), f(r), INK)   # soft drop shadow
    s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        f(m), f(m), f(w - 2 * m), f(h - 2 * m - 6), f(r), g, INK, ow)
    # top gloss band
    s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#fff" opacity="0.22"/>' % (
        f(m + 10), f(m + 7), f(w - 2 * m - 20), f((h - 2 * m) * 0.3), f(r * 0.7))
    if inner:
        pad = min(w, h) * 0.14
        gi = defs.lin([(0, '#ffffff'), (1, '#fff6e0')], 0, 0, 0, 1)
        s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (
            f(m + pad), f(m + pad), f(w - 2 * m - 2 * pad), f(h - 2 * m - 2 * pad - 6), f(max(6, r - pad * 0.8)),
            gi, darker(c, 0.25))
    return s, defs


def count_board(c):
    s, d = panel_board(220, 226, c)
    return svg_doc(220, 226, s, d)


def gate_board(c):
    s, d = panel_board(220, 160, c, r=34)
    return svg_doc(220, 160, s, d)


def gate_button(c):
    """A wide board with no inner panel: the caption of a grown-ups' action sits on it."""
    s, d = panel_board(360, 120, c, r=40, inner=False)
    return svg_doc(360, 120, s, d)


def choices_panel(w, h):
    """The paper the gate's choices lie on, over the answer boards: the card's own cream."""
    defs = Defs()
    g = defs.lin([(0, '#fff8e4'), (1, '#fff1d0')], 0, 0, 0, 1)
    s = '<rect x="0" y="0" width="%d" height="%d" rx="28" fill="%s"/>' % (w, h, g)
    return svg_doc(w, h, s, defs)


def dialog(w, h, head, deco_star=True):
    defs = Defs()
    m = 8
    s = '<rect x="%d" y="%d" width="%d" height="%d" rx="48" fill="%s" opacity="0.25"/>' % (m + 4, m + 14, w - 2 * m - 8, h - 2 * m - 14, INK)
    clip = defs.clip('<rect x="%d" y="%d" width="%d" height="%d" rx="48"/>' % (m, m, w - 2 * m, h - 2 * m - 10))
    gbody = defs.lin([(0, '#fffdf5'), (1, '#fff1d0')], 0, 0, 0, 1)
    ghead = defs.lin([(0, lighter(head, 0.2)), (1, head)], 0, 0, 0, 1)
    s += '<g clip-path="%s"><rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (clip, w, h, gbody)
    s += '<path d="M0 0 H%d V110 C%d 140 %d 80 %d 110 C%d 140 %d 90 0 112Z" fill="%s"/>' % (
        w, w * 0.8, w * 0.6, w * 0.5, w * 0.3, w * 0.15, ghead)
    s += '<rect x="0" y="0" width="%d" height="40" fill="#fff" opacity="0.18"/>' % w
    # faint polka dots on the card
    rnd = random.Random(w + h)
    for _ in range(int(w * h / 26000)):
        x, y = rnd.uniform(30, w - 30), rnd.uniform(150, h - 40)
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.08"/>' % (f(x), f(y), f(rnd.uniform(8, 16)), head)
    s += '</g>'
    s += '<rect x="%d" y="%d" width="%d" height="%d" rx="48" fill="none" stroke="%s" stroke-width="10"/>' % (m, m, w - 2 * m, h - 2 * m - 10, INK)
    if deco_star:
        for x, y, r in ((60, 62, 22), (w - 60, 62, 22)):
            s += '<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
                round_star_path(x, y, r, r * 0.45, 5, -90, 0.2), YELLOW, INK)
    return svg_doc(w, h, s, defs)


# ---------------------------------------------------------------- shelf
def wood_grain(x0, y0, w, h, seed, col):
    rnd = random.Random(seed)
    s = ''
    for i in range(4):
        y = y0 + h * (0.22 + 0.19 * i) + rnd.uniform(-3, 3)
        d = 'M%s %s' % (f(x0 + 10), f(y))
        x = x0 + 10
        while x < x0 + w - 20:
            nx = min(x0 + w - 10, x + rnd.uniform(60, 140))
            d += ' Q%s %s %s %s' % (f((x + nx) / 2), f(y + rnd.uniform(-5, 5)), f(nx), f(y + rnd.uniform(-2, 2)))
            x = nx
        s += '<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.45"/>' % (d, col)
    for _ in range(max(1, int(w / 300))):   # knots
        kx, ky = rnd.uniform(x0 + 40, x0 + w - 40), rnd.uniform(y0 + h * 0.35, y0 + h * 0.75)
        s += '<ellipse cx="%s" cy="%s" rx="10" ry="5" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>' % (f(kx), f(ky), col)
    return s


WOOD = '#d9954f'
WOOD_TOP = '#f2c27d'
WOOD_DARK = '#8a5428'


def plank(w, h, defs, seed, y=0):
    """A plank with a lit top edge and a front face, drawn from y."""
    gf = defs.lin([(0, '#e8a862'), (1, '#c57d3c')], 0, 0, 0, 1)
    top = h * 0.26
    s = '<rect x="6" y="%s" width="%s" height="%s" rx="14" fill="%s" stroke="%s" stroke-width="6"/>' % (
        f(y + 4), f(w - 12), f(h - 8), gf, INK)
    s += '<rect x="12" y="%s" width="%s" height="%s" rx="9" fill="%s"/>' % (f(y + 8), f(w - 24), f(top), WOOD_TOP)
    s += '<path d="M12 %s H%s" stroke="%s" stroke-width="3" opacity="0.6"/>' % (f(y + 8 + top), f(w - 12), WOOD_DARK)
    s += wood_grain(6, y + top + 6, w - 12, h - top - 12, seed, WOOD_DARK)
    for x in (30, w - 30):
        s += '<circle cx="%s" cy="%s" r="6" fill="#b9bfcc" stroke="%s" stroke-width="3"/>' % (f(x), f(y + top + (h - top) / 2 + 2), INK)
    return s


def shelf_board():
    w, h = 440, 200
    defs = Defs()
    s = plank(w, 110, defs, 3, y=80)
    # round white label space hanging on the front
    gl = defs.rad([(0, '#ffffff'), (0.8, '#ffffff'), (1, '#eef3f8')])
    s += '<circle cx="220" cy="102" r="74" fill="%s" opacity="0.25"/>' % INK
    s += '<circle cx="220" cy="96" r="72" fill="%s" stroke="%s" stroke-width="8"/>' % (YELLOW, INK)
    s += '<circle cx="220" cy="96" r="56" fill="%s" stroke="%s" stroke-width="4"/>' % (gl, darker(YELLOW, 0.3))
    s += '<path d="M178 70 A52 52 0 0 1 212 46" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.9"/>'
    return svg_doc(w, h, s, defs)


def shelf():
    w, h = 1800, 150
    defs = Defs()
    s = ''
    for x in (180, 900, 1620):   # brackets
        s += '<path d="M%d 60 L%d 60 L%d 146 Q%d 146 %d 60Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (
            x - 34, x + 34, x + 34, x - 34, x - 34, '#b06f34', INK)
        s += '<path d="M%d 70 Q%d 130 %d 136" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.5"/>' % (
            x - 20, x - 16, x + 20, WOOD_TOP)
    s += plank(w, 96, defs, 9, y=0)
    return svg_doc(w, h, s, defs)


def build():
    for i, c in enumerate([SKY, PINK, GREEN, ORANGE]):
        save('count/board_%d' % (i + 1), count_board(c))
    for i, c in enumerate([TEAL, PURPLE, ORANGE]):
        save('gate/board_%d' % (i + 1), gate_board(c))
    save('gate/button', gate_button(SKY))
    save('gate/dialog', dialog(900, 620, SKY))
    save('gate/choices', choices_panel(790, 190))
    save('ui/quit_dialog', dialog(800, 520, PINK))
    save('shelf/board', shelf_board())
    save('shelf/shelf', shelf())
