# SPDX-License-Identifier: MIT
"""Shared drawing helpers for the game's sprites.

Every sprite is written as a hand-built SVG file into tools/art/<path>.svg and
rendered with rsvg-convert into assets/sprites/<path>.png.  100 px = 1 world unit.
"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
ROOT = os.path.dirname(TOOLS)
ART = os.path.join(TOOLS, 'art')
OUT = os.path.join(ROOT, 'assets', 'sprites')

# ---- the palette: one set of bright, friendly colours for the whole game ----
INK = '#3f2d52'          # soft dark plum outline used everywhere
INK_SOFT = '#5b4870'
WHITE = '#ffffff'
SHADOW = '#263244'       # dark slate for number shadows
RED = '#ff5a5f'
ORANGE = '#ff9f1c'
YELLOW = '#ffd23f'
LIME = '#a3e048'
GREEN = '#4cc96b'
TEAL = '#2ec4b6'
SKY = '#4aa8ff'
BLUE = '#3a6df0'
PURPLE = '#9b5de5'
PINK = '#f15bb5'
BROWN = '#b8763e'

RAINBOW = [RED, ORANGE, YELLOW, GREEN, TEAL, SKY, PURPLE, PINK, '#ff7b54', LIME]


def need_packages(name):
    """Installs (as root) or names the Debian packages of the list NUMBERS_<name>_PACKAGES in
    scripts/deps.sh, as the shell tools do, and stops when they are missing."""
    r = subprocess.run(['bash', '-c', '. "$1/scripts/deps.sh" && declare -n list="NUMBERS_$2_PACKAGES" && '
                        'numbers_need_packages "${list[@]}"', 'deps', ROOT, name])
    if r.returncode != 0:
        sys.exit(r.returncode)


def hex_rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(c1, c2, t):
    a, b = hex_rgb(c1), hex_rgb(c2)
    return rgb_hex(*(a[i] + (b[i] - a[i]) * t for i in range(3)))


def lighter(c, t=0.35):
    return mix(c, '#ffffff', t)


def darker(c, t=0.25):
    return mix(c, '#1d1030', t)


class Defs:
    """Collects <defs> entries with unique ids."""

    def __init__(self):
        self.items = []
        self.n = 0

    def uid(self, prefix):
        self.n += 1
        return '%s%d' % (prefix, self.n)

    def add(self, text):
        self.items.append(text)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None, extra=''):
        i = self.uid('lg')
        u = ' gradientUnits="userSpaceOnUse"' if units == 'user' else ''
        s = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
            o, c, '' if a is None else ' stop-opacity="%s"' % a)
            for o, c, a in [(st + (None,))[:3] for st in stops])
        self.add('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s%s>%s</linearGradient>'
                 % (i, x1, y1, x2, y2, u, extra, s))
        return 'url(#%s)' % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        i = self.uid('rg')
        u = ' gradientUnits="userSpaceOnUse"' if units == 'user' else ''
        f = '' if fx is None else ' fx="%s" fy="%s"' % (fx, fy)
        s = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
            o, c, '' if a is None else ' stop-opacity="%s"' % a)
            for o, c, a in [(st + (None,))[:3] for st in stops])
        self.add('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                 % (i, cx, cy, r, f, u, s))
        return 'url(#%s)' % i

    def blur(self, sd):
        i = self.uid('bl')
        self.add('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                 '<feGaussianBlur stdDeviation="%s"/></filter>' % (i, sd))
        return 'url(#%s)' % i

    def mask(self, body):
        i = self.uid('mk')
        self.add('<mask id="%s" maskUnits="userSpaceOnUse" x="-2000" y="-2000" width="6000" height="6000">%s</mask>' % (i, body))
        return 'url(#%s)' % i

    def clip(self, body):
        i = self.uid('cp')
        self.add('<clipPath id="%s">%s</clipPath>' % (i, body))
        return 'url(#%s)' % i

    def pattern(self, w, h, body, transform=''):
        i = self.uid('pt')
        t = ' patternTransform="%s"' % transform if transform else ''
        self.add('<pattern id="%s" patternUnits="userSpaceOnUse" width="%s" height="%s"%s>%s</pattern>'
                 % (i, w, h, t, body))
        return 'url(#%s)' % i

    def text(self):
        return '<defs>%s</defs>' % ''.join(self.items) if self.items else ''


def svg_doc(w, h, body, defs=None, viewbox=None):
    vb = viewbox or '0 0 %s %s' % (w, h)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="%s">%s%s</svg>\n'
            % (w, h, vb, defs.text() if defs else '', body))


RENDERED = []


def save(path, svg, quantize=True):
    """Write tools/art/<path>.svg and render assets/sprites/<path>.png."""
    src = os.path.join(ART, path + '.svg')
    dst = os.path.join(OUT, path + '.png')
    os.makedirs(os.path.dirname(src), exist_ok=True)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(src, 'w') as f:
        f.write(svg)
    subprocess.run(['rsvg-convert', '-f', 'png', '-o', dst, src], check=True)
    if quantize:
        # shrink to an 8-bit palette when it keeps the picture faithful
        r = subprocess.run(['pngquant', '--force', '--skip-if-larger', '--quality', '75-98',
                            '--speed', '3', '--strip', '--output', dst, dst],
                           capture_output=True)
        if r.returncode not in (0, 98, 99):
            raise RuntimeError(r.stderr.decode())
    RENDERED.append(path)


# ---- small geometry helpers ----
def f(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def round_star_path(cx, cy, r_out, r_in, n=5, rot=-90, round_k=0.18):
    """A star whose tips and valleys are softly rounded (quadratic corners)."""
    p = star_points(cx, cy, r_out, r_in, n, rot)
    m = len(p)
    d = ''
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        k = round_k
        s = (b[0] + (a[0] - b[0]) * k, b[1] + (a[1] - b[1]) * k)
        e = (b[0] + (c[0] - b[0]) * k, b[1] + (c[1] - b[1]) * k)
        d += ('M' if i == 0 else 'L') + '%s %s Q%s %s %s %s' % (f(s[0]), f(s[1]), f(b[0]), f(b[1]), f(e[0]), f(e[1]))
    return d + 'Z'


def face(cx, cy, s=1.0, ink=INK, cheeks='#ff8fa3', mood='smile', spread=1.0):
    """A cute face: two shiny eyes, rosy cheeks and a smile. s = scale (1 ~ 40 px wide)."""
    ex = 11 * s * spread
    er = 4.6 * s
    g = []
    if cheeks:
        g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.55"/>' % (f(cx - ex - 6 * s), f(cy + 8 * s), f(5.5 * s), f(3.6 * s), cheeks))
        g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.55"/>' % (f(cx + ex + 6 * s), f(cy + 8 * s), f(5.5 * s), f(3.6 * s), cheeks))
    for dx in (-ex, ex):
        g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(cx + dx), f(cy), f(er), f(er * 1.25), ink))
        g.append('<circle cx="%s" cy="%s" r="%s" fill="#fff"/>' % (f(cx + dx + 1.5 * s), f(cy - 2 * s), f(1.7 * s)))
    if mood == 'smile':
        g.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                 % (f(cx - 8 * s), f(cy + 8 * s), f(cx), f(cy + 17 * s), f(cx + 8 * s), f(cy + 8 * s), ink, f(3.2 * s)))
    elif mood == 'open':
        g.append('<path d="M%s %s Q%s %s %s %s Z" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                 % (f(cx - 9 * s), f(cy + 7 * s), f(cx), f(cy + 22 * s), f(cx + 9 * s), f(cy + 7 * s), '#c2405a', ink, f(2.6 * s)))
        g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ff9fb0"/>' % (f(cx), f(cy + 14.5 * s), f(4 * s), f(2.4 * s)))
    return '<g>%s</g>' % ''.join(g)


def gloss_ellipse(cx, cy, rx, ry, rot=-30, op=0.55):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" opacity="%s" transform="rotate(%s %s %s)"/>'
            % (f(cx), f(cy), f(rx), f(ry), op, rot, f(cx), f(cy)))
