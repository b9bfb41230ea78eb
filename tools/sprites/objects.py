# SPDX-License-Identifier: MIT
"""Counting objects (fruit and toys with faces) and their splashed pictures.

count/objects/<k> and count/splashed/<k>, k = 0..4: apple, orange, strawberry,
ball, duck.  The pop scene's falling fruit (pop/fruit/1..4) and their splashes
reuse the same drawings at a larger size: apple, orange, pear, strawberry.
All drawings live in a 200 x 200 design box.
"""
import math
import random
from common import *

OL = 'stroke="%s" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"' % INK


def smooth_closed(points):
    """Closed Catmull-Rom curve through points, as a cubic Bezier path."""
    n = len(points)
    d = 'M%s %s' % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += ' C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + 'Z'


def leaf(x, y, length, angle, color=GREEN):
    """A leaf pointing along angle (degrees), base at x, y."""
    L = length
    d = 'M0 0 C%s %s %s %s %s 0 C%s %s %s %s 0 0Z' % (
        f(L * 0.3), f(-L * 0.42), f(L * 0.8), f(-L * 0.38), f(L), f(L * 0.8), f(L * 0.3), f(L * 0.3), f(L * 0.34))
    vein = 'M%s 0 Q%s %s %s %s' % (f(L * 0.1), f(L * 0.5), f(-L * 0.04), f(L * 0.85), f(-L * 0.02))
    return ('<g transform="translate(%s %s) rotate(%s)"><path d="%s" fill="%s" %s/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.6"/></g>'
            % (f(x), f(y), f(angle), d, color, OL, vein, darker(color, 0.3)))


# ------------------------------------------------------------------ drawings
def apple(defs, c=RED):
    g = defs.rad([(0, lighter(c, 0.45)), (0.55, c), (1, darker(c, 0.28))], 0.38, 0.35, 0.7)
    body = ('M100 62 C72 40 22 48 24 100 C26 150 62 184 86 177 C93 175 96 171 100 171 '
            'C104 171 107 175 114 177 C138 184 174 150 176 100 C178 48 128 40 100 62Z')
    s = '<path d="M100 64 C99 50 102 38 110 26" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % INK
    s += '<path d="M100 64 C99 50 102 38 110 26" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % BROWN
    s += leaf(106, 42, 46, -28)
    s += '<path d="%s" fill="%s" %s/>' % (body, g, OL)
    s += gloss_ellipse(58, 86, 16, 9, -40, 0.6) + '<circle cx="48" cy="108" r="5" fill="#fff" opacity="0.5"/>'
    s += face(100, 112, 1.45)
    return s


def orange(defs, c=ORANGE):
    g = defs.rad([(0, lighter(c, 0.5)), (0.6, c), (1, darker(c, 0.22))], 0.38, 0.35, 0.72)
    s = '<circle cx="100" cy="110" r="74" fill="%s" %s/>' % (g, OL)
    rnd = random.Random(7)
    for _ in range(26):
        a = rnd.uniform(0, 2 * math.pi); r = 60 * math.sqrt(rnd.uniform(0.05, 1))
        s += '<circle cx="%s" cy="%s" r="1.8" fill="%s" opacity="0.35"/>' % (f(100 + r * math.cos(a)), f(110 + r * math.sin(a)), darker(c, 0.35))
    s += '<path d="M93 38 Q100 31 107 38" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % darker(GREEN, 0.25)
    s += leaf(102, 38, 44, -20, GREEN)
    s += gloss_ellipse(66, 76, 17, 9, -40, 0.6)
    s += face(100, 112, 1.45)
    return s


def strawberry(defs, c='#ff4d6d'):
    g = defs.rad([(0, lighter(c, 0.4)), (0.6, c), (1, darker(c, 0.25))], 0.4, 0.35, 0.75)
    body = 'M100 56 C150 48 184 74 172 112 C162 148 126 184 100 188 C74 184 38 148 28 112 C16 74 50 48 100 56Z'
    s = '<path d="%s" fill="%s" %s/>' % (body, g, OL)
    rnd = random.Random(3)
    for row, (y, xs) in enumerate([(84, [46, 74, 126, 154]), (110, [40, 66, 134, 160]), (136, [58, 84, 116, 142]),
                                   (160, [82, 118])]):
        for x in xs:
            x += rnd.uniform(-3, 3)
            s += '<ellipse cx="%s" cy="%s" rx="3" ry="4.6" fill="#ffe27a" stroke="%s" stroke-width="1.2"/>' % (f(x), y, darker(c, 0.3))
    # leafy crown
    crown = []
    for i in range(7):
        a = math.radians(-180 + i * 30)
        r = 40 if i % 2 == 0 else 24
        crown.append((100 + r * math.cos(a) * 1.2, 58 + r * math.sin(a) * 0.55 + (8 if i % 2 else 0)))
    cp = 'M58 60 ' + ' '.join('Q%s %s %s %s' % (f(100 + (crown[i][0] - 100) * 1.05), f(crown[i][1] - 8), f(crown[i][0]), f(crown[i][1])) for i in range(7)) + ' Q100 74 58 60Z'
    s += '<path d="M54 62 Q66 36 80 54 Q88 30 100 50 Q112 30 120 54 Q134 36 146 62 Q120 76 100 66 Q80 76 54 62Z" fill="%s" %s/>' % (GREEN, OL)
    s += '<path d="M100 52 C100 40 104 30 110 24" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % INK
    s += '<path d="M100 52 C100 40 104 30 110 24" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % darker(GREEN, 0.1)
    s += gloss_ellipse(60, 92, 14, 8, -45, 0.55)
    s += face(100, 116, 1.4)
    return s


def ball(defs):
    clip = defs.clip('<circle cx="100" cy="104" r="76"/>')
    cols = [RED, '#ffffff', YELLOW, SKY, '#ffffff', GREEN]
    bounds = [-130, -78, -26, 26, 78, 130]
    s = '<g clip-path="%s"><rect x="0" y="0" width="200" height="200" fill="#fff"/>' % clip
    for i in range(len(bounds) - 1):
        a1, a2 = bounds[i], bounds[i + 1]
        s += ('<path d="M100 28 C%s 70 %s 138 100 180 C%s 138 %s 70 100 28Z" fill="%s" stroke="%s" stroke-width="2" opacity="1"/>'
              % (f(100 + a1), f(100 + a1), f(100 + a2), f(100 + a2), cols[i], mix(cols[i], INK, 0.25)))
    shade = defs.rad([(0, '#fff', 0), (0.7, '#fff', 0), (1, INK, 0.28)], 0.4, 0.35, 0.75)
    s += '<circle cx="100" cy="104" r="76" fill="%s"/></g>' % shade
    s += '<circle cx="100" cy="104" r="76" fill="none" %s/>' % OL
    s += '<ellipse cx="100" cy="31" rx="13" ry="6" fill="#fff" stroke="%s" stroke-width="3"/>' % INK
    s += gloss_ellipse(64, 70, 18, 9, -40, 0.7)
    s += face(100, 112, 1.35)
    return s


def duck(defs, c=YELLOW):
    g = defs.rad([(0, lighter(c, 0.55)), (0.6, c), (1, darker(c, 0.2))], 0.4, 0.35, 0.75)
    bodyp = 'M30 118 C28 96 44 92 60 100 C80 110 120 104 150 100 C176 96 184 120 176 146 C166 176 130 184 96 182 C58 180 32 160 30 118Z'
    s = '<path d="M24 110 C16 96 26 86 36 98 C40 104 40 114 34 120Z" fill="%s" %s/>' % (g, OL)  # tail
    s += '<path d="%s" fill="%s" %s/>' % (bodyp, g, OL)
    s += '<path d="M62 132 C80 152 118 150 130 132 C116 140 88 142 70 128Z" fill="%s" %s/>' % (darker(c, 0.12), OL)  # wing
    s += '<circle cx="126" cy="72" r="40" fill="%s" %s/>' % (g, OL)  # head
    s += ('<path d="M158 76 C172 70 190 74 190 82 C190 90 176 94 158 92 C150 90 150 78 158 76Z" fill="%s" %s/>'
          % (ORANGE, OL))
    s += '<path d="M160 84 C170 86 180 85 188 83" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % darker(ORANGE, 0.3)
    s += '<ellipse cx="140" cy="62" rx="6" ry="7.5" fill="%s"/><circle cx="142" cy="59" r="2.4" fill="#fff"/>' % INK
    s += '<ellipse cx="134" cy="82" rx="7" ry="4.5" fill="#ff8fa3" opacity="0.55"/>'
    s += '<path d="M120 34 C118 24 126 20 130 30" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK
    s += gloss_ellipse(108, 52, 12, 6, -35, 0.65) + gloss_ellipse(60, 112, 14, 6, -15, 0.5)
    return s


def pear(defs, c='#b5d94a'):
    g = defs.rad([(0, lighter(c, 0.5)), (0.6, c), (1, darker(c, 0.25))], 0.38, 0.4, 0.75)
    body = 'M100 40 C124 40 130 64 134 84 C138 104 170 118 168 150 C166 178 134 188 100 188 C66 188 34 178 32 150 C30 118 62 104 66 84 C70 64 76 40 100 40Z'
    s = '<path d="M100 44 C99 32 102 22 110 14" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % INK
    s += '<path d="M100 44 C99 32 102 22 110 14" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % BROWN
    s += leaf(104, 28, 40, -20)
    s += '<path d="%s" fill="%s" %s/>' % (body, g, OL)
    s += gloss_ellipse(70, 110, 14, 8, -50, 0.55)
    s += face(100, 134, 1.35)
    return s


# ------------------------------------------------------------------ splats
def blob_points(cx, cy, R, seed, lobes=6, rough=0.11):
    rnd = random.Random(seed)
    ph = [rnd.uniform(0, 6.28) for _ in range(3)]
    pts_ = []
    N = 48
    for i in range(N):
        a = 2 * math.pi * i / N
        r = R * (1 + rough * math.sin(lobes * a + ph[0]) + 0.07 * math.sin(11 * a + ph[1]) + 0.05 * math.sin(3 * a + ph[2]))
        pts_.append((cx + r * math.cos(a), cy + r * math.sin(a) * 0.92))
    return pts_


def splat(defs, c, seed, extra=''):
    rnd = random.Random(seed)
    g = defs.rad([(0, lighter(c, 0.35)), (0.7, c), (1, darker(c, 0.15))], 0.45, 0.42, 0.6)
    s = ''
    # flying droplets
    for i in range(9):
        a = 2 * math.pi * i / 9 + rnd.uniform(-0.25, 0.25)
        r = rnd.uniform(66, 84)
        rr = rnd.uniform(5, 11)
        x, y = 100 + r * math.cos(a), 106 + r * math.sin(a) * 0.9
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(x), f(y), f(rr), c, OL.replace('5"', '3.5"'))
        s += '<circle cx="%s" cy="%s" r="%s" fill="#fff" opacity="0.6"/>' % (f(x - rr * 0.3), f(y - rr * 0.3), f(rr * 0.3))
    s += '<path d="%s" fill="%s" %s/>' % (smooth_closed(blob_points(100, 106, 56, seed)), g, OL)
    s += '<path d="%s" fill="%s" opacity="0.55"/>' % (smooth_closed(blob_points(96, 100, 30, seed + 5, 5, 0.2)), lighter(c, 0.4))
    s += gloss_ellipse(78, 84, 12, 6, -35, 0.7) + '<circle cx="64" cy="98" r="4" fill="#fff" opacity="0.7"/>'
    return s + extra


def seeds(cx, cy, color='#5a3a22', n=3):
    s = ''
    for i in range(n):
        x = cx + (i - (n - 1) / 2.0) * 16
        s += '<ellipse cx="%s" cy="%s" rx="4" ry="6.5" fill="%s" transform="rotate(%d %s %s)"/>' % (f(x), cy, color, (i - 1) * 25, f(x), cy)
    return s


def confetti_burst(cols, seed):
    rnd = random.Random(seed)
    s = ''
    for i in range(14):
        a = 2 * math.pi * i / 14 + rnd.uniform(-0.2, 0.2)
        r = rnd.uniform(52, 86)
        x, y = 100 + r * math.cos(a), 104 + r * math.sin(a)
        col = cols[i % len(cols)]
        if i % 3 == 0:
            s += '<path d="%s" fill="%s" %s/>' % (round_star_path(x, y, 12, 5.5, 5, rnd.uniform(0, 70)), col, OL.replace('5"', '3"'))
        elif i % 3 == 1:
            s += '<circle cx="%s" cy="%s" r="7" fill="%s" %s/>' % (f(x), f(y), col, OL.replace('5"', '3"'))
        else:
            s += ('<rect x="-9" y="-4" width="18" height="8" rx="3" fill="%s" %s transform="translate(%s %s) rotate(%d)"/>'
                  % (col, OL.replace('5"', '3"'), f(x), f(y), rnd.randint(0, 180)))
    return s


def ball_burst(defs):
    s = confetti_burst([RED, YELLOW, SKY, GREEN], 11)
    s += '<path d="%s" fill="%s" %s/>' % (round_star_path(100, 104, 62, 34, 8, -90, 0.22), YELLOW, OL)
    s += '<path d="%s" fill="%s"/>' % (round_star_path(100, 104, 40, 22, 8, -90, 0.22), '#fff6c2')
    s += gloss_ellipse(82, 84, 10, 5, -35, 0.8)
    return s


def duck_poof(defs):
    s = ''
    rnd = random.Random(5)
    for i in range(6):   # little feathers flying out
        a = 2 * math.pi * i / 6 + 0.3
        x, y = 100 + 74 * math.cos(a), 104 + 70 * math.sin(a)
        s += ('<path d="M0 -12 C8 -6 8 6 0 12 C-8 6 -8 -6 0 -12Z" fill="%s" %s transform="translate(%s %s) rotate(%d)"/>'
              % (YELLOW, OL.replace('5"', '3"'), f(x), f(y), math.degrees(a) + 90))
    cloud = []
    for i in range(9):
        a = 2 * math.pi * i / 9
        cloud.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(100 + 42 * math.cos(a)), f(104 + 38 * math.sin(a)), 26, '#fff7d6', OL))
    s += ''.join(cloud) + '<circle cx="100" cy="104" r="46" fill="#fff7d6"/>'
    s += '<path d="%s" fill="%s" %s/>' % (round_star_path(100, 104, 30, 15, 5, -90, 0.2), YELLOW, OL.replace('5"', '4"'))
    return s


def apple_splash(defs):
    return splat(defs, RED, 21, seeds(100, 112) +
                 '<path d="M112 68 C111 58 114 50 120 44" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % BROWN +
                 leaf(118, 52, 34, -30))


def orange_splash(defs):
    seg = ''
    for i in range(8):
        a = i * 45
        seg += '<path d="M100 108 L%s %s A26 26 0 0 1 %s %s Z" fill="#ffc46b" stroke="#fff3d6" stroke-width="3" transform="rotate(%d 100 108)"/>' % (
            f(100 + 26 * math.cos(math.radians(-22))), f(108 + 26 * math.sin(math.radians(-22))),
            f(100 + 26 * math.cos(math.radians(22))), f(108 + 26 * math.sin(math.radians(22))), a)
    return splat(defs, ORANGE, 33, '<circle cx="100" cy="108" r="30" fill="#fff3d6" stroke="%s" stroke-width="4"/>' % INK + seg)


def strawberry_splash(defs):
    return splat(defs, '#ff4d6d', 45, seeds(100, 118, '#ffe27a', 4) +
                 '<path d="M74 66 Q84 50 94 62 Q100 44 106 62 Q116 50 126 66 Q110 76 100 70 Q90 76 74 66Z" fill="%s" %s/>' % (GREEN, OL))


def pear_splash(defs):
    return splat(defs, '#b5d94a', 57, seeds(100, 114) +
                 '<path d="M104 70 C103 60 106 52 112 46" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % BROWN)


COUNT = [apple, orange, strawberry, ball, duck]
COUNT_SPLASH = [apple_splash, orange_splash, strawberry_splash, ball_burst, duck_poof]
POP_FRUIT = [apple, orange, pear, strawberry]
POP_SPLASH = [apple_splash, orange_splash, pear_splash, strawberry_splash]


def sprite(fn, px):
    defs = Defs()
    body = fn(defs)
    return svg_doc(px, px, body, defs, '0 0 200 200')


def build():
    for k, (a, b) in enumerate(zip(COUNT, COUNT_SPLASH)):
        save('count/objects/%d' % k, sprite(a, 160))
        save('count/splashed/%d' % k, sprite(b, 160))
    for k, (a, b) in enumerate(zip(POP_FRUIT, POP_SPLASH)):
        save('pop/fruit/%d' % (k + 1), sprite(a, 180))
        save('pop/fruit_splash/%d' % (k + 1), sprite(b, 180))
