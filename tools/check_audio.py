#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists every clip under assets/sounds with duration, leading silence and RMS.

Leading silence is the time before the signal first passes 1% of full scale;
a tap must be answered at once, so it should stay under 20 ms.
"""
import os, subprocess, sys, struct

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sounds')

def lead_ms(path):
    raw = subprocess.run(['sox', path, '-t', 's16', '-r', '22050', '-c', '1', '-'],
                         capture_output=True, check=True).stdout
    n = len(raw) // 2
    samples = struct.unpack('<%dh' % n, raw)
    for i, s in enumerate(samples):
        if abs(s) > 327:
            return 1000.0 * i / 22050
    return float('nan')

def stat(path, key):
    out = subprocess.run(['sox', path, '-n', 'stats'], capture_output=True, text=True).stderr
    for line in out.splitlines():
        if line.startswith(key):
            return line.split()[-1]
    return '?'

bad = 0
for dirpath, _, files in sorted(os.walk(root)):
    for f in sorted(files, key=lambda s: (len(s), s)):
        if not f.endswith('.ogg'):
            continue
        p = os.path.join(dirpath, f)
        name = os.path.relpath(p, root)[:-4]
        dur = float(subprocess.run(['soxi', '-D', p], capture_output=True, text=True).stdout)
        lead = lead_ms(p)
        flag = '' if lead < 20 else '  <-- slow start'
        bad += bool(flag)
        print('%-28s %6.3f s  lead %5.1f ms  rms %6s dB  peak %6s dB%s'
              % (name, dur, lead, stat(p, 'RMS lev dB'), stat(p, 'Pk lev dB'), flag))
sys.exit(1 if bad else 0)
