#!/usr/bin/env python3
"""Makes Tactivo's default sounds: data/metronome/accent.wav, beat.wav and click.wav.

Each sound is a small struck wooden bar: a few damped partials at the mode ratios of a bar
free at both ends, plus a band-limited noise burst for the strike. The accent is the highest,
brightest and loudest, the beat a fourth below it, the click a short, dull tick well below both.
Every sound starts with a short raised-cosine attack and ends with a raised-cosine fade to exact
zero, so neither end clicks however the sounds are chained.

Run from anywhere:  python3 tools/make_default_sounds.py [OUTPUT_DIR]
The output is the same on every run (the noise comes from a fixed-seed generator of our own).
"""

import math
import os
import struct
import sys

RATE_HZ = 44100

# Mode ratios of a free-free bar (roughly 1 : 2.76 : 5.40 : 8.93), the shape of a woodblock.
BAR_MODES = (1.0, 2.756, 5.404, 8.933)
MAX_PARTIAL_HZ = 10000.0


class Voice:
    def __init__(self, name, pitch_hz, length_ms, peak_dbfs, partial_gains, decay_ms,
                 noise_gain, noise_ms, noise_centre_hz, attack_ms=0.6, fade_ms=18.0):
        self.name = name
        self.pitch_hz = pitch_hz
        self.length_ms = length_ms
        self.peak_dbfs = peak_dbfs
        self.partial_gains = partial_gains  # one gain per bar mode
        self.decay_ms = decay_ms            # time constant of the fundamental
        self.noise_gain = noise_gain
        self.noise_ms = noise_ms
        self.noise_centre_hz = noise_centre_hz
        self.attack_ms = attack_ms
        self.fade_ms = fade_ms


VOICES = (
    Voice("accent", pitch_hz=1568.0, length_ms=120, peak_dbfs=-2.0,
          partial_gains=(1.0, 0.55, 0.28, 0.12), decay_ms=28.0,
          noise_gain=0.35, noise_ms=4.0, noise_centre_hz=5200.0),
    Voice("beat", pitch_hz=1175.0, length_ms=110, peak_dbfs=-5.5,
          partial_gains=(1.0, 0.38, 0.14, 0.0), decay_ms=26.0,
          noise_gain=0.22, noise_ms=3.5, noise_centre_hz=3600.0),
    Voice("click", pitch_hz=784.0, length_ms=70, peak_dbfs=-12.0,
          partial_gains=(1.0, 0.18, 0.0, 0.0), decay_ms=14.0,
          noise_gain=0.12, noise_ms=2.5, noise_centre_hz=2400.0, fade_ms=14.0),
)


class Noise:
    """xorshift32: the same white noise on every platform and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0


def band_pass(samples, centre_hz, q=1.2):
    """A two-pole resonant band-pass (RBJ form), so the strike is a tap, not a hiss."""
    w0 = 2.0 * math.pi * centre_hz / RATE_HZ
    alpha = math.sin(w0) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w0), 1.0 - alpha
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in samples:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def raised_cosine(t):
    """0 at t = 0, 1 at t = 1, with zero slope at both ends."""
    return 0.5 - 0.5 * math.cos(math.pi * min(max(t, 0.0), 1.0))


def render(voice, seed):
    frames = RATE_HZ * voice.length_ms // 1000
    tone = [0.0] * frames
    for mode, gain in zip(BAR_MODES, voice.partial_gains):
        freq = voice.pitch_hz * mode
        # Partials above 10 kHz only add a hiss that tires the ear over an hour.
        if gain == 0.0 or freq > MAX_PARTIAL_HZ:
            continue
        # Higher modes of wood die away faster than the fundamental.
        tau = voice.decay_ms / 1000.0 / (mode ** 0.8)
        phase = 2.0 * math.pi * freq / RATE_HZ
        for i in range(frames):
            tone[i] += gain * math.exp(-i / RATE_HZ / tau) * math.sin(phase * i)

    noise = Noise(seed)
    burst_frames = int(RATE_HZ * voice.noise_ms / 1000.0)
    raw = [noise.next() * math.exp(-6.0 * i / burst_frames) if i < burst_frames * 2 else 0.0
           for i in range(frames)]
    strike = band_pass(raw, voice.noise_centre_hz)

    attack = RATE_HZ * voice.attack_ms / 1000.0
    fade = RATE_HZ * voice.fade_ms / 1000.0
    mixed = []
    for i in range(frames):
        envelope = raised_cosine(i / attack) * raised_cosine((frames - 1 - i) / fade)
        mixed.append((tone[i] + voice.noise_gain * strike[i]) * envelope)

    peak = max(abs(s) for s in mixed)
    scale = 32767.0 * 10.0 ** (voice.peak_dbfs / 20.0) / peak
    return [int(round(s * scale)) for s in mixed]


def write_wave(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI",
                         b"RIFF", 36 + len(data), b"WAVE",
                         b"fmt ", 16, 1, 1, RATE_HZ, RATE_HZ * 2, 2, 16,
                         b"data", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "metronome")
    os.makedirs(out_dir, exist_ok=True)
    for seed, voice in enumerate(VOICES, start=1):
        samples = render(voice, seed * 0x9E3779B1)
        path = os.path.join(out_dir, voice.name + ".wav")
        write_wave(path, samples)
        print("%s: %d frames, peak %d" % (path, len(samples), max(abs(s) for s in samples)))


if __name__ == "__main__":
    main()
