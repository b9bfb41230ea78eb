# SPDX-License-Identifier: MIT
"""Sky-and-hills landscapes, 2000 x 1000 px (20 x 10 world units), and the round
things that stand in them as sprites of their own.

A background is stretched to fill the view, whatever the screen's shape, so it
holds only what stretches well: the sky's gradient, smooth hill bands and (on
the shelf) a fence. The sun, clouds, trees, bushes, flowers and the rainbow are
separate sprites (bg/sun, bg/cloud_1 ...) that a scene places at their own
proportions, relative to the view (recipes::scenery).

Backgrounds stay softer than the game pieces (no dark outlines, lighter
colours) and keep the middle of the screen calm and bright, so the dark number
shadows and the bright pieces stand out.
"""
import math
import random
from common import *

W, H = 2000, 1000


def hill(y_left, y_right, peaks, color, rnd, amp=60):
    """A rolling hill band: a smooth curve across the width, filled down to the bottom."""
    n = len(peaks)
    xs = [W * i / (n - 1) for i in range(n)]
    ys = [y_left + (y_right - y_left) * i / (n - 1) - peaks[i] * amp for i in range(n)]
    d = 'M-20 %s' % f(ys[0])
    for i in range(1, n):
        mx = (xs[i - 1] + xs[i]) / 2
        d += ' C%s %s %s %s %s %s' % (f(mx), f(ys[i - 1]), f(mx), f(ys[i]), f(xs[i] + (20 if i == n - 1 else 0)), f(ys[i]))
    d += ' V%d H-20Z' % (H + 10)
    return '<path d="%s" fill="%s"/>' % (d, color), list(zip(xs, ys))


def hill_y(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1:
            t = (x - x0) / (x1 - x0)
            t = t * t * (3 - 2 * t)
            return y0 + (y1 - y0) * t
    return points[-1][1]


def cloud(x, y, s, op=1.0):
    g = ''
    for dx, dy, r in ((-60, 10, 42), (-20, -18, 56), (34, -8, 48), (70, 14, 36), (0, 18, 44)):
        g += '<circle cx="%s" cy="%s" r="%s"/>' % (f(dx), f(dy), f(r))
    base = '<rect x="-96" y="10" width="196" height="44" rx="22"/>'
    return ('<g transform="translate(%s %s) scale(%s)" opacity="%s">'
            '<g fill="#cfe6f7" transform="translate(0 8)">%s%s</g><g fill="#ffffff">%s%s</g></g>'
            % (f(x), f(y), s, op, g, base, g, base))


def sun(defs, x, y, r, smile=False):
    glow = defs.rad([(0, '#fff7c2', 0.9), (0.5, '#fff0a0', 0.35), (1, '#fff0a0', 0)])
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (x, y, r * 2.6, glow)
    for i in range(12):
        a = math.radians(i * 30 + 8)
        s += '<path d="M%s %s L%s %s" stroke="#ffe066" stroke-width="%s" stroke-linecap="round" opacity="0.8"/>' % (
            f(x + r * 1.3 * math.cos(a)), f(y + r * 1.3 * math.sin(a)), f(x + r * 1.75 * math.cos(a)), f(y + r * 1.75 * math.sin(a)), f(r * 0.16))
    g = defs.rad([(0, '#fff6b0'), (0.7, '#ffd93d'), (1, '#ffc21a')], 0.4, 0.35, 0.7)
    s += '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="#ffb703" stroke-width="6"/>' % (x, y, r, g)
    if smile:
        s += face(x, y, r / 36.0, ink='#c9771a', cheeks='#ff9f80')
    return s


def tree(x, y, s, rnd, apples=False, kind='round'):
    leaf = rnd.choice(['#56c271', '#4bb866', '#62c96e'])
    dark = mix(leaf, '#1d5a33', 0.3)
    out = '<g transform="translate(%s %s) scale(%s)">' % (f(x), f(y), f(s))
    out += '<path d="M-12 0 L-8 -90 L8 -90 L12 0Z" fill="#a8703e"/><path d="M-2 -60 L-26 -96 M2 -70 L22 -104" stroke="#a8703e" stroke-width="8" stroke-linecap="round"/>'
    if kind == 'pine':
        out += '<path d="M0 -250 L60 -120 L30 -124 L80 -40 L-80 -40 L-30 -124 L-60 -120Z" fill="%s"/>' % leaf
        out += '<path d="M0 -250 L60 -120 L30 -124 L80 -40 L0 -40Z" fill="%s" opacity="0.35"/>' % dark
    else:
        blobs = ((0, -150, 70), (-52, -112, 52), (54, -110, 54), (-20, -96, 50), (26, -188, 44), (-34, -180, 40))
        out += ''.join('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (bx, by + 6, br, dark) for bx, by, br in blobs)
        out += ''.join('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (bx, by, br, leaf) for bx, by, br in blobs)
        out += '<circle cx="-30" cy="-178" r="16" fill="#fff" opacity="0.25"/>'
        if apples:
            for ax, ay in ((-40, -120), (30, -140), (0, -190), (56, -100), (-10, -140), (-56, -168)):
                out += '<circle cx="%d" cy="%d" r="11" fill="#ff5a5f"/><circle cx="%d" cy="%d" r="3.5" fill="#fff" opacity="0.7"/>' % (ax, ay, ax - 3, ay - 4)
    return out + '</g>'


def bush(x, y, s, col):
    return ('<g transform="translate(%s %s) scale(%s)" fill="%s"><circle cx="-30" cy="-20" r="30"/><circle cx="10" cy="-34" r="38"/>'
            '<circle cx="46" cy="-18" r="28"/><rect x="-60" y="-20" width="134" height="20" rx="10"/></g>'
            '<g transform="translate(%s %s) scale(%s)"><circle cx="0" cy="-50" r="10" fill="#fff" opacity="0.3"/></g>'
            % (f(x), f(y), f(s), col, f(x), f(y), f(s)))


def flower(x, y, s, petal, rnd):
    out = '<g transform="translate(%s %s) scale(%s)">' % (f(x), f(y), f(s))
    out += '<path d="M0 0 Q-4 -20 0 -40" stroke="#3f9e4f" stroke-width="5" fill="none" stroke-linecap="round"/>'
    out += '<path d="M0 -16 Q12 -26 20 -18 Q10 -10 0 -16Z" fill="#3f9e4f"/>'
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out += '<circle cx="%s" cy="%s" r="9" fill="%s"/>' % (f(10 * math.cos(a)), f(-44 + 10 * math.sin(a)), petal)
    out += '<circle cx="0" cy="-44" r="7" fill="#ffd23f"/>'
    return out + '</g>'


def rainbow(cx, cy, r):
    cols = ['#ff8a8a', '#ffc46b', '#ffe66b', '#9fe39a', '#8fd0ff', '#b9a2ff']
    s = '<g opacity="0.55">'
    for i, c in enumerate(cols):
        s += '<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="26"/>' % (
            f(cx - r + i * 26), cy, f(r - i * 26), f(r - i * 26), f(cx + r - i * 26), cy, c)
    return s + '</g>'


def birds(pts):
    return ''.join('<path d="M%s %s q12 -12 24 0 q12 -12 24 0" fill="none" stroke="#6a7f99" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
                   % (x, y) for x, y in pts)


def fence(y, x0, x1):
    s = '<g>'
    s += '<rect x="%d" y="%d" width="%d" height="14" rx="6" fill="#f3d7a6"/>' % (x0, y - 70, x1 - x0)
    s += '<rect x="%d" y="%d" width="%d" height="14" rx="6" fill="#f3d7a6"/>' % (x0, y - 36, x1 - x0)
    for x in range(x0 + 10, x1, 70):
        s += '<path d="M%d %d V%d L%d %d L%d %d V%d Z" fill="#fbe7c3"/>' % (x, y, y - 90, x + 12, y - 104, x + 24, y - 90, y)
    return s + '</g>'


SCENES = {
    #           sky top,   sky bottom, seed, far, mid, near, ground line
    'menu':    ('#5fb8ff', '#d6f2ff', 1, '#b6e3c6', '#8fd77a', '#6cc75a', 800),
    'puzzle':  ('#74c4ff', '#e4f6ff', 2, '#bfe6cf', '#9bdc86', '#7ccf68', 820),
    'count':   ('#68bdfd', '#dcf4ff', 3, '#b9e5c1', '#92d97c', '#74cb60', 800),
    'shelf':   ('#7ac6ff', '#e8f7ff', 4, '#c3e7d2', '#a3df8c', '#84d26c', 800),
    'pop':     ('#4fb0ff', '#cdeeff', 5, '#b3e1c4', '#8bd476', '#68c456', 880),
    'loading': ('#ffb3c7', '#fff1d6', 6, '#c9e8b8', '#a5dc84', '#86d068', 760),
}


def background(name):
    top, bottom, seed, far, mid, near, base = SCENES[name]
    rnd = random.Random(seed)
    defs = Defs()
    sky = defs.lin([(0, top), (1, bottom)], 0, 0, 0, 1)
    s = '<rect width="%d" height="%d" fill="%s"/>' % (W, H, sky)
    if name == 'pop':
        s += birds([(700, 240), (760, 210), (1250, 300)])
    # gentle bands: a stretch makes them a little steeper or flatter, never odd
    far_h, _ = hill(base - 80, base - 40, [rnd.uniform(0.5, 1.4) for _ in range(5)], far, rnd, 80)
    mid_h, mid_pts = hill(base + 10, base - 10, [rnd.uniform(0, 1.0) for _ in range(4)], mid, rnd, 60)
    near_h, _ = hill(base + 110, base + 90, [rnd.uniform(0, 1) for _ in range(4)], near, rnd, 40)
    s += far_h + mid_h
    if name == 'shelf':
        s += fence(hill_y(mid_pts, 1000) + 30, 40, 1960)
    s += near_h
    return svg_doc(W, H, s, defs)


# ---- the round things, each on its own canvas (pivot at the centre) ----

def sun_sprite(r, smile):
    defs = Defs()
    size = int(r * 2.6 * 2)
    c = size / 2.0
    return svg_doc(size, size, sun(defs, c, c, r, smile), defs)


def cloud_sprite(seed):
    rnd = random.Random(seed)
    parts = [(-60, 10, 42), (-20, -18, 56), (34, -8, 48), (70, 14, 36), (0, 18, 44)]
    parts = [(dx + rnd.uniform(-8, 8), dy + rnd.uniform(-6, 6), r * rnd.uniform(0.9, 1.1)) for dx, dy, r in parts]
    g = ''.join('<circle cx="%s" cy="%s" r="%s"/>' % (f(dx), f(dy), f(r)) for dx, dy, r in parts)
    base = '<rect x="-96" y="10" width="196" height="44" rx="22"/>'
    w, h = 260, 180
    body = ('<g transform="translate(%d %d)"><g fill="#cfe6f7" transform="translate(0 8)">%s%s</g>'
            '<g fill="#ffffff">%s%s</g></g>' % (w // 2, h // 2 - 10, g, base, g, base))
    return svg_doc(w, h, body)


def tree_sprite(kind, apples=False):
    rnd = random.Random(7)
    w, h = 200, 280
    return svg_doc(w, h, tree(100, 270, 1.0, rnd, apples=apples, kind=kind))


def bush_sprite(col):
    return svg_doc(200, 100, bush(80, 92, 1.0, col))


def flower_sprite(petal):
    rnd = random.Random(1)
    return svg_doc(60, 80, flower(30, 76, 1.2, petal, rnd))


def rainbow_sprite():
    w, h = 1080, 560
    return svg_doc(w, h, rainbow(w / 2, 545, 520))


PETALS = ['#ff8fab', '#ffffff', '#ffb347', '#c39bff']


def build():
    for name in SCENES:
        save('bg/%s' % name, background(name))
    save('bg/sun', sun_sprite(80, False))
    save('bg/sun_smile', sun_sprite(90, True))
    for i in (1, 2, 3):
        save('bg/cloud_%d' % i, cloud_sprite(i))
    save('bg/tree_round', tree_sprite('round'))
    save('bg/tree_apples', tree_sprite('round', apples=True))
    save('bg/tree_pine', tree_sprite('pine'))
    save('bg/bush', bush_sprite(mix('#7ccf68', '#2f7a3c', 0.22)))
    for i, petal in enumerate(PETALS, 1):
        save('bg/flower_%d' % i, flower_sprite(petal))
    save('bg/rainbow', rainbow_sprite())
