#!/usr/bin/env python3
"""Renders tempo maps with tactivo-cli and with klick's export, finds the clicks in both files
and prints how far apart they lie. Needs klick and sox (apt-get install klick sox).

Usage: tools/compare_with_klick.py BUILD_DIR RATE MAP...
       tools/compare_with_klick.py build 44100 tools/klick_maps/*.map

Both programs get the default accent and beat sounds at RATE (resampled by sox), so both files
hold the same sounds; a click is where the signal first passes a threshold after a quiet stretch,
and which sound it is comes from its likeness to the two sounds.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

THRESHOLD = 300


def samples(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2
        n, channels = w.getnframes(), w.getnchannels()
        data = struct.unpack('<%dh' % (n * channels), w.readframes(n))
        return [data[i * channels] for i in range(n)], w.getframerate()


def clicks(x, rate, sounds):
    quiet = 1500 * rate // 44100  # about 34 ms without a loud sample
    found, last = [], -10 ** 9
    for i, v in enumerate(x):
        if abs(v) > THRESHOLD:
            if i - last > quiet:
                found.append((i, likest(x, i, sounds)))
            last = i
    return found


def likest(x, at, sounds):
    best = None
    for name, s in sounds.items():
        start = next(k for k, v in enumerate(s) if abs(v) > THRESHOLD)
        a, b = x[at:at + 256], s[start:start + 256]
        norm = math.sqrt(sum(v * v for v in a) * sum(v * v for v in b)) or 1
        score = sum(p * q for p, q in zip(a, b)) / norm
        if best is None or score > best[0]:
            best = (score, name)
    return best[1]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, rate, maps = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'metronome')
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, TACTIVO_DATA_DIR=work + '/data', TACTIVO_CONFIG_DIR=work + '/config',
                   TACTIVO_MACHINE_CONFIG_DIR=work + '/machine')
        sound = {}
        for name in ('accent', 'beat', 'click'):
            sound[name] = os.path.join(work, name + '.wav')
            subprocess.run(['sox', os.path.join(source, name + '.wav'), '-r', str(rate), sound[name]], check=True)
        refs = {'X': samples(sound['accent'])[0], 'x': samples(sound['beat'])[0]}
        for path in maps:
            ours, theirs = os.path.join(work, 'tactivo.wav'), os.path.join(work, 'klick.wav')
            subprocess.run([os.path.join(build, 'tactivo-cli'), 'render', '--map', path, '--output', ours,
                            '--accent', sound['accent'], '--beat', sound['beat'], '--click', sound['click']],
                           check=True, env=env)
            subprocess.run(['klick', '-W', theirs, '-r', str(rate), '-S', sound['accent'] + ',' + sound['beat'],
                            '-f', path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            a, _ = samples(ours)
            b, _ = samples(theirs)
            ca, cb = clicks(a, rate, refs), clicks(b, rate, refs)
            pairs = list(zip(ca, cb))
            worst = max((abs(p[0] - q[0]) for p, q in pairs), default=0)
            same = len(ca) == len(cb) and all(p[1] == q[1] for p, q in pairs)
            print('%s at %d Hz: %d clicks (klick %d), worst %d frames apart, accents %s, length %d (klick %d)'
                  % (os.path.basename(path), rate, len(ca), len(cb), worst, 'the same' if same else 'DIFFER',
                     len(a), len(b)))


if __name__ == '__main__':
    main()
