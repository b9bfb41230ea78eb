#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws every sprite of the game: SVG sources into tools/art/, PNGs into assets/sprites/.

Usage: make_sprites.py [family ...]   (no argument = all families)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sprites'))
import common  # noqa: E402

FAMILIES = ['numbers', 'objects', 'pop', 'fx', 'boards', 'ui', 'backgrounds']


def main(argv):
    common.need_packages('SPRITE')
    wanted = argv or FAMILIES
    for fam in wanted:
        if fam not in FAMILIES:
            sys.exit('unknown family %s (have: %s)' % (fam, ', '.join(FAMILIES)))
        mod = __import__(fam)
        n0 = len(common.RENDERED)
        mod.build()
        print('%-12s %3d sprites' % (fam, len(common.RENDERED) - n0))


if __name__ == '__main__':
    main(sys.argv[1:])
