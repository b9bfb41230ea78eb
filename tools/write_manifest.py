#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes assets/manifest.txt: one line per sprite and sound path, sorted."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
lines = []
for kind, sub, ext in (('sprite', 'sprites', '.png'), ('sound', 'sounds', '.ogg')):
    base = os.path.join(ROOT, 'assets', sub)
    for dp, _, files in os.walk(base):
        for fn in files:
            if fn.endswith(ext):
                lines.append('%s %s' % (kind, os.path.relpath(os.path.join(dp, fn), base)[:-len(ext)]))
lines.sort()
with open(os.path.join(ROOT, 'assets', 'manifest.txt'), 'w') as f:
    f.write('\n'.join(lines) + '\n')
print('manifest: %d entries' % len(lines))
