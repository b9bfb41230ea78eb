# SPDX-License-Identifier: MIT
"""Round menu buttons with white pictograms, dialog buttons, loading bar, house ads, logo."""
import math
from common import *
import numbers as numsprites
import objects
import pop

CC = 'currentColor'


def button_base(defs, c, cx=110, cy=104, r=94):
    g = defs.rad([(0, lighter(c, 0.3)), (0.7, c), (1, darker(c, 0.12))], 0.45, 0.3, 0.75)
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.25"/>' % (cx, cy + 12, r + 2, INK)
    s += '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="8"/>' % (cx, cy + 7, r, darker(c, 0.3), INK)
    s += '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="8"/>' % (cx, cy, r, g, INK)
    s += '<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#fff" stroke-width="9" stroke-linecap="round" opacity="0.45"/>' % (
        f(cx - r * 0.62), f(cy - r * 0.42), f(r * 0.75), f(r * 0.75), f(cx - r * 0.1), f(cy - r * 0.72))
    return s


def picto(body, c, dy=5):
    """Pictogram drawn in white over a soft coloured drop shadow."""
    return ('<g color="%s" opacity="0.55" transform="translate(0 %s)">%s</g><g color="#ffffff">%s</g>'
            % (darker(c, 0.35), dy, body, body))


def round_button(c, body, size=220):
    defs = Defs()
    s = button_base(defs, c) + picto(body, c)
    return svg_doc(size, size, s, defs, '0 0 220 220')


def pill_button(c, body, w=260, h=100):
    """A pill-shaped button in the round buttons' style: shadow, darker rim below, gloss."""
    defs = Defs()
    x, y, bw, bh = 6, 6, w - 12, h - 22      # room under the body for the rim and shadow
    r = bh / 2.0
    g = defs.rad([(0, lighter(c, 0.3)), (0.7, c), (1, darker(c, 0.12))], 0.45, 0.3, 0.75)
    rect = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>'
    s = rect % (x, y + 10, bw, bh, r, INK, ' opacity="0.25"')
    s += rect % (x, y + 5, bw, bh, r, darker(c, 0.3), ' stroke="%s" stroke-width="6"' % INK)
    s += rect % (x, y, bw, bh, r, g, ' stroke="%s" stroke-width="6"' % INK)
    # gloss round the top-left end and along the top
    gr = r * 0.62
    s += ('<path d="M%s %s A%s %s 0 0 1 %s %s H%s" fill="none" stroke="#fff" stroke-width="7" '
          'stroke-linecap="round" opacity="0.45"/>') % (
        f(x + r - gr * 0.94), f(y + r - gr * 0.34), f(gr), f(gr), f(x + r), f(y + r - gr), f(x + bw * 0.26))
    s += picto(body, c, 4)
    return svg_doc(w, h, s, defs)


def sk(path, w, extra=''):
    return '<path d="%s" fill="none" stroke="currentColor" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"%s/>' % (path, w, extra)


# ------------------------------------------------------------- pictograms
def p_puzzle():
    # a jigsaw piece
    d = ('M62 70 H92 C88 58 92 46 108 46 C124 46 128 58 124 70 H154 V100 C166 96 178 100 178 116 '
         'C178 132 166 136 154 132 V162 H62 V132 C74 136 86 132 86 116 C86 100 74 96 62 100Z')
    return '<path d="%s" fill="currentColor" stroke="currentColor" stroke-width="6" stroke-linejoin="round" transform="translate(-10 -4)"/>' % d


def apple_shape(x, y, s, sep=None):
    d = ('M0 -22 C-12 -32 -34 -28 -34 -4 C-34 20 -16 34 -6 32 C-3 31 -1 29 0 29 '
         'C1 29 3 31 6 32 C16 34 34 20 34 -4 C34 -28 12 -32 0 -22Z')
    leafp = 'M2 -24 C4 -34 12 -40 22 -40 C20 -30 12 -24 2 -24Z'
    st = ' stroke="%s" stroke-width="7"' % sep if sep else ''
    return ('<g transform="translate(%s %s) scale(%s)"><path d="%s" fill="currentColor"%s/><path d="%s" fill="currentColor"/></g>'
            % (x, y, s, d, st, leafp))


def p_count(c):
    s = apple_shape(110, 76, 0.95, c) + apple_shape(72, 140, 0.95, c) + apple_shape(148, 140, 0.95, c)
    return s


def p_shelf():
    s = '<rect x="44" y="146" width="132" height="14" rx="6" fill="currentColor"/>'
    s += '<rect x="56" y="158" width="12" height="20" rx="4" fill="currentColor"/><rect x="152" y="158" width="12" height="20" rx="4" fill="currentColor"/>'
    s += '<circle cx="74" cy="124" r="20" fill="currentColor"/>'
    s += '<rect x="100" y="104" width="36" height="40" rx="7" fill="currentColor"/>'
    s += '<path d="M146 144 L164 110 L182 144Z" fill="currentColor" stroke="currentColor" stroke-width="6" stroke-linejoin="round" transform="translate(-12 0)"/>'
    s += '<rect x="44" y="70" width="132" height="12" rx="6" fill="currentColor" opacity="0.9"/>'
    s += '<circle cx="130" cy="54" r="14" fill="currentColor"/><circle cx="94" cy="56" r="12" fill="currentColor"/>'
    return s


def balloon_shape(x, y, s, sep='none'):
    return ('<g transform="translate(%s %s) scale(%s)"><path d="M0 -40 C24 -40 34 -22 34 -4 C34 18 16 34 0 36 '
            'C-16 34 -34 18 -34 -4 C-34 -22 -24 -40 0 -40Z" fill="currentColor" stroke="%s" stroke-width="8"/>'
            '<path d="M0 34 L-6 44 L6 44Z" fill="currentColor"/>'
            '<path d="M0 44 C-8 56 8 62 0 76" fill="none" stroke="currentColor" stroke-width="4" stroke-linecap="round"/></g>'
            % (x, y, s, sep))


def p_balloons(c):
    return balloon_shape(72, 98, 0.82, c) + balloon_shape(148, 98, 0.82, c) + balloon_shape(110, 80, 1.0, c)


def p_home():
    return ('<path d="M110 48 L174 104 H156 V164 H124 V128 H96 V164 H64 V104 H46Z" fill="currentColor" '
            'stroke="currentColor" stroke-width="10" stroke-linejoin="round"/>'
            '<rect x="140" y="56" width="16" height="30" rx="3" fill="currentColor"/>')


def p_replay():
    r, cx, cy = 48, 110, 108
    a0, a1 = math.radians(150), math.radians(410)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    s = sk('M%s %s A%s %s 0 1 1 %s %s' % (f(x0), f(y0), r, r, f(x1), f(y1)), 22)
    t = (-math.sin(a1), math.cos(a1))      # direction of travel at the end
    n = (math.cos(a1), math.sin(a1))
    tip = (x1 + t[0] * 30, y1 + t[1] * 30)
    b1 = (x1 + n[0] * 26 - t[0] * 4, y1 + n[1] * 26 - t[1] * 4)
    b2 = (x1 - n[0] * 26 - t[0] * 4, y1 - n[1] * 26 - t[1] * 4)
    s += '<path d="M%s %s L%s %s L%s %s Z" fill="currentColor" stroke="currentColor" stroke-width="8" stroke-linejoin="round"/>' % (
        f(tip[0]), f(tip[1]), f(b1[0]), f(b1[1]), f(b2[0]), f(b2[1]))
    return s


def die(x, y, size, rot, pips, pip_col):
    s = '<g transform="translate(%s %s) rotate(%s)">' % (x, y, rot)
    h = size / 2.0
    s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="currentColor"/>' % (f(-h), f(-h), size, size, f(size * 0.22))
    q = size * 0.27
    spots = {1: [(0, 0)], 2: [(-q, -q), (q, q)], 3: [(-q, -q), (0, 0), (q, q)], 4: [(-q, -q), (q, -q), (-q, q), (q, q)],
             5: [(-q, -q), (q, -q), (0, 0), (-q, q), (q, q)], 6: [(-q, -q), (q, -q), (-q, 0), (q, 0), (-q, q), (q, q)]}[pips]
    for px, py in spots:
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(px), f(py), f(size * 0.1), pip_col)
    return s + '</g>'


def p_random(c):
    return die(84, 124, 66, -16, 5, darker(c, 0.2)) + die(140, 86, 58, 14, 3, darker(c, 0.2))


def p_sequence(c):
    s = ''
    for i, (x, h) in enumerate(((58, 40), (96, 70), (134, 100))):
        s += '<rect x="%d" y="%d" width="34" height="%d" rx="8" fill="currentColor"/>' % (x, 160 - h, h)
        for k in range(i + 1):
            s += '<circle cx="%d" cy="%d" r="5.5" fill="%s"/>' % (x + 17, 150 - k * 16, darker(c, 0.2))
    s += sk('M56 96 Q84 56 140 50', 8) + '<path d="M132 36 L156 48 L136 66Z" fill="currentColor" stroke="currentColor" stroke-width="5" stroke-linejoin="round"/>'
    return s


def p_quit(c):
    s = '<path d="M62 56 H126 V164 H62Z" fill="none" stroke="currentColor" stroke-width="12" stroke-linejoin="round"/>'
    s += '<path d="M68 60 L108 70 V168 L68 158Z" fill="currentColor" stroke="currentColor" stroke-width="6" stroke-linejoin="round"/>'
    s += '<circle cx="98" cy="116" r="5" fill="%s"/>' % darker(c, 0.2)
    s += sk('M122 110 H172', 14) + '<path d="M160 88 L186 110 L160 132Z" fill="currentColor" stroke="currentColor" stroke-width="8" stroke-linejoin="round"/>'
    return s


def p_lock(c):
    s = sk('M82 100 V80 C82 48 138 48 138 80 V100', 16)
    s += '<rect x="62" y="96" width="96" height="76" rx="16" fill="currentColor"/>'
    s += '<circle cx="110" cy="126" r="11" fill="%s"/><rect x="105" y="128" width="10" height="24" rx="4" fill="%s"/>' % (darker(c, 0.2), darker(c, 0.2))
    return s


def p_gear(c):
    s = ''
    for i in range(8):
        s += '<rect x="98" y="42" width="24" height="34" rx="6" fill="currentColor" transform="rotate(%d 110 106)"/>' % (i * 45)
    s += '<circle cx="110" cy="106" r="46" fill="currentColor"/><circle cx="110" cy="106" r="18" fill="%s"/>' % darker(c, 0.15)
    return s


def p_tick():
    return sk('M58 110 L94 146 L164 70', 26)


def p_cross():
    return sk('M66 62 L154 150 M154 62 L66 150', 26)


def p_play():
    return '<path d="M86 62 L160 106 L86 150Z" fill="currentColor" stroke="currentColor" stroke-width="14" stroke-linejoin="round"/>'


def p_skip(cx=130, cy=45):
    # two arrowheads running into a bar: skip to the end
    tri = '<path d="M%s %s L%s %s L%s %sZ" fill="currentColor" stroke="currentColor" stroke-width="8" stroke-linejoin="round"/>'
    s = ''
    for x0 in (cx - 40, cx - 6):
        s += tri % (x0, cy - 21, x0 + 32, cy, x0, cy + 21)
    s += '<rect x="%s" y="%s" width="12" height="50" rx="5" fill="currentColor"/>' % (cx + 30, cy - 25)
    return s


# ------------------------------------------------------------- loading bar
def bar_bg():
    defs = Defs()
    gi = defs.lin([(0, '#e9dcc4'), (0.3, '#fff8ea'), (1, '#fffdf7')], 0, 0, 0, 1)
    s = '<rect x="4" y="10" width="812" height="64" rx="32" fill="%s" opacity="0.25"/>' % INK
    s += '<rect x="4" y="4" width="812" height="64" rx="32" fill="%s" stroke="%s" stroke-width="8"/>' % (gi, INK)
    return svg_doc(820, 78, s, defs)


def bar_fill():
    defs = Defs()
    stripes = defs.pattern(40, 48, '<rect width="40" height="48" fill="%s"/><rect width="18" height="48" fill="%s"/>' % (GREEN, lighter(GREEN, 0.25)), 'skewX(-30)')
    s = '<rect x="0" y="0" width="796" height="48" rx="24" fill="%s"/>' % stripes
    s += '<rect x="12" y="6" width="772" height="12" rx="6" fill="#fff" opacity="0.4"/>'
    s += '<rect x="0" y="32" width="796" height="16" rx="8" fill="%s" opacity="0.18"/>' % INK
    return svg_doc(796, 48, s, defs)


def knob():
    defs = Defs()
    g = defs.rad([(0, '#fff3a0'), (0.6, YELLOW), (1, '#f5a623')], 0.4, 0.35, 0.7)
    s = '<path d="%s" fill="%s" opacity="0.25"/>' % (round_star_path(50, 57, 46, 24, 5, -90, 0.2), INK)
    s += '<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (round_star_path(50, 52, 46, 24, 5, -90, 0.2), g, INK)
    s += face(50, 52, 0.95, mood='smile', spread=0.8)
    return svg_doc(100, 100, s, defs)


# ------------------------------------------------------------- logo and ads
def digit_mark(n, x, y, scale, col='#ffffff', ink=INK):
    d, _ = numsprites.skeleton(n)
    t = 'translate(%s %s) scale(%s) translate(-50 -70)' % (f(x), f(y), f(scale))
    return ('<g transform="%s"><path d="%s" fill="none" stroke="%s" stroke-width="42" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/></g>'
            % (t, d, ink, d, col))


def logo_body(defs, x0=0, y0=0, s=1.0):
    out = '<g transform="translate(%s %s) scale(%s)">' % (x0, y0, s)
    spots = [(1, RED, 190, 70, -10), (2, YELLOW, 450, 30, 0), (3, SKY, 710, 70, 10)]
    # strings tied together
    for n, c, x, y, r in spots:
        out += '<path d="M%s %s C%s %s %s %s 450 480" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            x, y + 340, x, y + 420, 450, 430, INK_SOFT)
    for n, c, x, y, r in spots:
        out += '<g transform="translate(%s %s) rotate(%s %s 120) scale(2.1) translate(-80 0)">' % (x, y, r, 80)
        out += pop.balloon_body(defs, c, face_on=False)
        out += '</g>'
        out += '<g transform="rotate(%s %s %s)">%s</g>' % (r, x, y + 190, digit_mark(n, x, y + 188, 1.25))
    out += '<path d="M420 470 Q450 450 480 470 Q470 500 450 490 Q430 500 420 470Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (PINK, INK)
    return out + '</g>'


def logo():
    defs = Defs()
    return svg_doc(900, 520, logo_body(defs), defs)


def mini_scene(defs, w, h, hill_y):
    sky = defs.lin([(0, '#7cc8ff'), (1, '#d7f1ff')], 0, 0, 0, 1)
    s = '<rect width="%d" height="%d" fill="%s"/>' % (w, h, sky)
    s += '<path d="M0 %d C%d %d %d %d %d %d V%d H0Z" fill="#8fdc6a"/>' % (hill_y, w * 0.3, hill_y - h * 0.2, w * 0.6, hill_y + h * 0.1, w, hill_y - h * 0.05, h)
    s += '<path d="M0 %d C%d %d %d %d %d %d V%d H0Z" fill="#5fc25a"/>' % (hill_y + h * 0.12, w * 0.4, hill_y + h * 0.02, w * 0.7, hill_y + h * 0.2, w, hill_y + h * 0.08, h)
    return s


# House ads look like ads, not like the game: a flat card in a frame of their own colour
# (no glossy round buttons, no numerals, nothing the game would let a child tap), an "Ad"
# mark in the top-left corner, and everything kept inside the frame.
AD_FRAME = '#6b7a90'    # slate, not the game's plum ink
AD_PAPER = '#fbf8f1'
AD_TAG = '#ffd23f'
AD_TEXT = '#3b4656'


def ad_mark(x, y, s=1.0):
    """The "Ad" tag: a small yellow label with the word in dark slate."""
    return ('<g transform="translate(%s %s) scale(%s)"><rect x="0" y="0" width="64" height="36" rx="8" fill="%s" '
            'stroke="%s" stroke-width="3"/><text x="32" y="27" font-family="Quicksand" font-weight="bold" '
            'font-size="24" text-anchor="middle" fill="%s">Ad</text></g>' % (f(x), f(y), s, AD_TAG, AD_FRAME, AD_TEXT))


def ad_text(x, y, size, text, anchor='start', col=AD_TEXT, weight='bold'):
    return ('<text x="%s" y="%s" font-family="Quicksand" font-weight="%s" font-size="%s" text-anchor="%s" fill="%s">%s</text>'
            % (f(x), f(y), weight, size, anchor, col, text))


def picture_book(x, y, s):
    """An open picture book with a sun and a hill on its pages: what the house ads offer."""
    out = '<g transform="translate(%s %s) scale(%s)">' % (f(x), f(y), s)
    out += '<path d="M-110 -60 Q-55 -80 0 -60 Q55 -80 110 -60 V60 Q55 40 0 60 Q-55 40 -110 60Z" fill="#e0d6c2"/>'
    out += '<path d="M-104 -66 Q-52 -86 0 -66 V54 Q-52 34 -104 54Z" fill="#fffdf7" stroke="%s" stroke-width="4"/>' % AD_FRAME
    out += '<path d="M104 -66 Q52 -86 0 -66 V54 Q52 34 104 54Z" fill="#fffdf7" stroke="%s" stroke-width="4"/>' % AD_FRAME
    out += '<circle cx="-52" cy="-22" r="20" fill="#ffd23f"/>'
    out += '<path d="M-96 34 Q-60 6 -10 30 V46 Q-52 30 -96 46Z" fill="#8fdc6a"/>'
    out += '<path d="M14 -40 H88 M14 -22 H80 M14 -4 H88 M14 14 H70" stroke="#b9c3d1" stroke-width="7" stroke-linecap="round"/>'
    return out + '</g>'


def ad_banner():
    defs = Defs()
    w, h = 728, 90
    s = '<rect x="3" y="3" width="722" height="84" rx="12" fill="%s" stroke="%s" stroke-width="4"/>' % (AD_PAPER, AD_FRAME)
    s += ad_mark(10, 10, 0.8)
    s += picture_book(150, 48, 0.32)
    s += ad_text(210, 42, 26, 'Picture books of numbers')
    s += ad_text(210, 70, 19, 'for grown-ups to read aloud · house ad', weight='normal', col='#5d6878')
    return svg_doc(w, h, s, defs)


def ad_card():
    defs = Defs()
    w, h = 1000, 700
    s = '<rect x="6" y="6" width="988" height="688" rx="28" fill="%s" stroke="%s" stroke-width="8"/>' % (AD_PAPER, AD_FRAME)
    s += ad_mark(28, 26, 1.3)
    s += '<rect x="90" y="110" width="820" height="370" rx="20" fill="%s"/>' % defs.lin([(0, '#cfe9ff'), (1, '#eef8ff')], 0, 0, 0, 1)
    s += picture_book(500, 300, 2.2)
    s += ad_text(500, 565, 50, 'Picture books of numbers', 'middle')
    s += ad_text(500, 625, 30, 'For grown-ups to read aloud with their child', 'middle', '#5d6878', 'normal')
    return svg_doc(w, h, s, defs)


def ad_video_scene():
    """The still part of the video card: sky and hills in the ad's frame, the "Ad" mark."""
    defs = Defs()
    w, h = 1000, 620
    sky = defs.lin([(0, '#8fd0ff'), (1, '#e6f6ff')], 0, 0, 0, 1)
    s = '<rect x="6" y="6" width="988" height="608" rx="28" fill="%s" stroke="%s" stroke-width="8"/>' % (AD_PAPER, AD_FRAME)
    s += '<rect x="40" y="70" width="920" height="510" rx="18" fill="%s"/>' % sky
    s += '<path d="M40 450 C300 380 600 470 960 400 V562 Q960 580 942 580 H58 Q40 580 40 562Z" fill="#a3e08a"/>'
    s += '<path d="M40 510 C360 470 640 540 960 490 V562 Q960 580 942 580 H58 Q40 580 40 562Z" fill="#7ccf68"/>'
    s += ad_mark(28, 20, 1.1)
    s += ad_text(500, 52, 30, 'Picture books of numbers', 'middle')
    return svg_doc(w, h, s, defs)


def ad_kite():
    """The video's moving thing: a kite with a ribbon tail (nothing to tap in the game)."""
    s = '<path d="M60 8 L104 60 L60 128 L16 60Z" fill="#ff8fab" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % AD_FRAME
    s += '<path d="M60 8 V128 M16 60 H104" stroke="%s" stroke-width="4"/>' % AD_FRAME
    s += '<path d="M60 128 C40 150 80 170 58 192 C40 212 76 226 60 244" fill="none" stroke="%s" stroke-width="4"/>' % AD_FRAME
    for y, c in ((160, '#ffd23f'), (200, '#8fd0ff'), (236, '#a3e08a')):
        s += '<path d="M52 %d L68 %d L60 %d Z" fill="%s"/>' % (y - 8, y - 8, y + 8, c)
    return svg_doc(120, 250, s)


# Each language's own name in its own script, for the parental gate's language row: white on
# the gate's green buttons. Andika, because Quicksand has no Cyrillic.
LANGUAGE_NAMES = [('en', 'English'), ('fi', 'Suomi'), ('cs', 'Čeština'), ('ca', 'Català'),
                  ('ru', 'Русский'), ('it', 'Italiano'), ('de', 'Deutsch'), ('fr', 'Français'),
                  ('es', 'Español'), ('pt', 'Português')]


def language_name(text):
    w, h = 300, 80
    body = ('<text x="150" y="56" font-family="Andika" font-weight="bold" font-size="46" '
            'text-anchor="middle" fill="%s">%s</text>' % (WHITE, text))
    return svg_doc(w, h, body)


def language_names():
    for code, name in LANGUAGE_NAMES:
        save('ui/lang_' + code, language_name(name))


def build():
    save('ui/btn_puzzle', round_button(ORANGE, p_puzzle()))
    save('ui/btn_count', round_button(RED, p_count(RED)))
    save('ui/btn_shelf', round_button(BROWN, p_shelf()))
    save('ui/btn_balloons', round_button(PINK, p_balloons(PINK)))
    save('ui/btn_home', round_button(SKY, p_home()))
    save('ui/btn_replay', round_button(GREEN, p_replay()))
    save('ui/order_random', round_button(PURPLE, p_random(PURPLE)))
    save('ui/order_sequence', round_button(TEAL, p_sequence(TEAL)))
    save('ui/btn_quit', round_button(RED, p_quit(RED)))
    save('ui/btn_adults', round_button('#7a86a8', p_gear('#7a86a8')))
    save('ui/adults', round_button('#7a86a8', p_lock('#7a86a8'), 160))
    save('ui/yes', round_button(GREEN, p_tick(), 200))
    save('ui/no', round_button(RED, p_cross(), 200))
    save('ui/ad_close', round_button(RED, p_cross(), 120))
    save('ui/ad_skip', pill_button(SKY, p_skip()))
    save('ui/loading_bar_bg', bar_bg())
    save('ui/loading_bar_fill', bar_fill())
    save('ui/loading_knob', knob())
    save('ui/logo', logo())
    save('ui/ad_banner', ad_banner())
    save('ui/ad_card', ad_card())
    save('ui/ad_video', ad_video_scene())
    save('ui/ad_kite', ad_kite())
    language_names()
