#!/usr/bin/env python3
"""Makes the sounds of Tactivo's own sound library, as a folder tree that tactivo-library builds.

Every sound is short percussion synthesised from scratch: wood and temple blocks and claves
(damped partials at the modes of a struck bar), cowbells and agogo bells (inharmonic metal
partials), rim shots, sticks and side sticks (a tonal knock with a strike of noise), hi-hats
and shakers (shaped noise), and electronic blips and chirps (swept tones). Each lasts between
20 and 240 ms, starts with a short raised-cosine attack and fades to exact zero, so it serves
as an accent, beat or click. Each folder gets a sounds.csv with Name, Composer and Publisher.

Run:  python3 tools/make_library_sounds.py OUTPUT_DIR
The output is the same on every run (the noise comes from a fixed-seed generator of our own).
"""

import math
import os
import struct
import sys

RATE_HZ = 44100
COMPOSER = "Tactivo"
PUBLISHER = "Tactivo Sound Library"

BAR_MODES = (1.0, 2.756, 5.404, 8.933)  # free-free bar: blocks and claves
BELL_MODES = (1.0, 1.48, 2.03, 2.71)     # small metal bells: cowbell, agogo
MAX_PARTIAL_HZ = 16000.0


class Noise:
    """A 32-bit linear congruential generator: the same values on every run and platform."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(i, frames, attack_frames, fade_frames):
    gain = 1.0
    if i < attack_frames:
        gain *= 0.5 - 0.5 * math.cos(math.pi * i / attack_frames)
    left = frames - 1 - i
    if left < fade_frames:
        gain *= 0.5 - 0.5 * math.cos(math.pi * left / fade_frames)
    return gain


def render(voice, seed):
    """One sound as floats in -1..1 from its description."""
    frames = int(RATE_HZ * voice["ms"] / 1000)
    partials = [(voice["pitch"] * ratio, gain) for ratio, gain in
                zip(voice.get("modes", BAR_MODES), voice.get("gains", ()))
                if voice["pitch"] * ratio < MAX_PARTIAL_HZ]
    decay = voice["decay_ms"] / 1000.0
    noise = Noise(seed)
    noise_gain = voice.get("noise", 0.0)
    noise_decay = voice.get("noise_ms", 3.0) / 1000.0
    # One-pole filters shape the noise: "high" keeps the hiss, "band" a region around centre.
    highpass = voice.get("noise_kind", "band") == "high"
    centre = voice.get("noise_hz", 4000.0)
    lowpass_coeff = math.exp(-2.0 * math.pi * centre / RATE_HZ)
    sweep = voice.get("sweep", 0.0)  # octaves over the sound, for blips and chirps
    square = voice.get("square", False)
    swell_ms = voice.get("swell_ms", 0.0)  # shakers rise before they fall
    low = 0.0
    previous = 0.0
    phases = [0.0] * len(partials)
    out = []
    for i in range(frames):
        t = i / RATE_HZ
        tone = 0.0
        pitch_scale = 2.0 ** (sweep * t / (voice["ms"] / 1000.0))
        for k, (hz, gain) in enumerate(partials):
            phases[k] += 2.0 * math.pi * hz * pitch_scale / RATE_HZ
            wave = math.sin(phases[k])
            if square:
                wave = math.tanh(4.0 * wave)
            # Higher partials die away faster, as they do in wood and metal.
            tone += gain * wave * math.exp(-t * (1.0 + k) / decay)
        raw = noise.next()
        low = (1.0 - lowpass_coeff) * raw + lowpass_coeff * low
        shaped = raw - low if highpass else low - previous * 0.5
        previous = low
        noise_env = math.exp(-t / noise_decay)
        if swell_ms > 0.0:
            noise_env *= min(1.0, t * 1000.0 / swell_ms)
        out.append(tone + noise_gain * shaped * noise_env * 4.0)
    peak = max(abs(v) for v in out) or 1.0
    level = 10.0 ** (voice.get("peak_dbfs", -3.0) / 20.0) / peak
    attack = max(1, int(RATE_HZ * voice.get("attack_ms", 0.5) / 1000))
    fade = max(1, int(RATE_HZ * min(voice.get("fade_ms", 15.0), voice["ms"] / 3) / 1000))
    return [v * level * envelope(i, frames, attack, fade) for i, v in enumerate(out)]


def write_wave(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767.0))))
                    for v in samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE_HZ, RATE_HZ * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def block(name, pitch, ms=110, decay_ms=22.0, gains=(1.0, 0.5, 0.25, 0.1), noise=0.3, **more):
    return dict(name=name, pitch=pitch, ms=ms, decay_ms=decay_ms, gains=gains, noise=noise,
                noise_hz=5000.0, **more)


def bell(name, pitch, ms=200, decay_ms=60.0, gains=(1.0, 0.7, 0.35, 0.2), **more):
    return dict(name=name, pitch=pitch, ms=ms, decay_ms=decay_ms, gains=gains,
                modes=BELL_MODES, noise=0.15, noise_hz=6000.0, **more)


def hiss(name, ms, noise_ms, noise_hz=7000.0, kind="high", **more):
    return dict(name=name, pitch=100.0, ms=ms, decay_ms=1.0, gains=(), noise=1.0,
                noise_ms=noise_ms, noise_hz=noise_hz, noise_kind=kind, **more)


def blip(name, pitch, ms=60, sweep=0.0, square=False, decay_ms=40.0, **more):
    return dict(name=name, pitch=pitch, ms=ms, decay_ms=decay_ms, gains=(1.0,), sweep=sweep,
                square=square, **more)


LIBRARY = {
    "wood": [
        block("Wood Block High", 1900.0),
        block("Wood Block Mid", 1400.0, ms=120),
        block("Wood Block Low", 950.0, ms=140, decay_ms=28.0),
        block("Claves", 2500.0, ms=90, decay_ms=30.0, gains=(1.0, 0.2, 0.05, 0.0), noise=0.15),
        block("Claves Soft", 2400.0, ms=80, decay_ms=25.0, gains=(1.0, 0.1, 0.0, 0.0),
              noise=0.05, peak_dbfs=-9.0),
        block("Temple Block", 620.0, ms=180, decay_ms=40.0, gains=(1.0, 0.35, 0.1, 0.0)),
    ],
    "metal": [
        bell("Cowbell High", 800.0, ms=180),
        bell("Cowbell Low", 560.0, ms=220),
        bell("Agogo High", 1320.0, ms=200, decay_ms=70.0),
        bell("Agogo Low", 990.0, ms=220, decay_ms=70.0),
        bell("Triangle Tap", 3100.0, ms=240, decay_ms=120.0, gains=(1.0, 0.2, 0.4, 0.1)),
        bell("Bell Tick", 2200.0, ms=70, decay_ms=15.0, fade_ms=10.0),
    ],
    "drums": [
        dict(name="Rim Shot", pitch=1700.0, ms=90, decay_ms=12.0, gains=(1.0, 0.6, 0.3, 0.0),
             noise=0.6, noise_ms=6.0, noise_hz=3500.0),
        dict(name="Rim Shot Soft", pitch=1650.0, ms=80, decay_ms=10.0, gains=(1.0, 0.4, 0.2, 0.0),
             noise=0.4, noise_ms=4.0, noise_hz=3000.0, peak_dbfs=-8.0),
        dict(name="Side Stick", pitch=1100.0, ms=70, decay_ms=9.0, gains=(1.0, 0.5, 0.2, 0.1),
             noise=0.5, noise_ms=3.0, noise_hz=4500.0),
        dict(name="Sticks", pitch=2900.0, ms=50, decay_ms=8.0, gains=(1.0, 0.3, 0.1, 0.0),
             noise=0.7, noise_ms=2.5, noise_hz=6000.0),
        dict(name="Snare Tap", pitch=210.0, ms=160, decay_ms=30.0, gains=(1.0, 0.4, 0.0, 0.0),
             modes=(1.0, 1.6, 1.0, 1.0), noise=0.9, noise_ms=40.0, noise_hz=6000.0,
             noise_kind="high"),
        dict(name="Kick Short", pitch=70.0, ms=200, decay_ms=70.0, gains=(1.0,), sweep=-1.5,
             noise=0.1, noise_ms=2.0, noise_hz=2000.0),
    ],
    "cymbals": [
        hiss("Hi-Hat Closed", 60, 14.0),
        hiss("Hi-Hat Tight", 30, 6.0, noise_hz=9000.0, fade_ms=5.0),
        hiss("Hi-Hat Pedal", 90, 22.0, noise_hz=5500.0, peak_dbfs=-6.0),
        dict(name="Ride Tick", pitch=4100.0, ms=200, decay_ms=90.0, gains=(0.4, 0.3, 0.2, 0.1),
             modes=BELL_MODES, noise=0.8, noise_ms=30.0, noise_hz=8000.0, noise_kind="high"),
    ],
    "shakers": [
        hiss("Shaker", 120, 40.0, noise_hz=6500.0, swell_ms=25.0, attack_ms=5.0),
        hiss("Shaker Short", 70, 18.0, noise_hz=7000.0, swell_ms=12.0, attack_ms=3.0),
        hiss("Cabasa", 100, 30.0, noise_hz=9500.0, swell_ms=8.0),
        hiss("Maracas", 60, 15.0, noise_hz=5000.0, kind="band", swell_ms=6.0),
    ],
    "electronic": [
        blip("Blip High", 2000.0),
        blip("Blip Low", 660.0, ms=80),
        blip("Square Tick", 1200.0, ms=25, square=True, decay_ms=12.0, fade_ms=4.0),
        blip("Sine Ping", 1760.0, ms=200, decay_ms=70.0),
        hiss("Noise Tick", 20, 4.0, noise_hz=4000.0, kind="band", fade_ms=3.0),
        blip("Chirp Up", 900.0, ms=70, sweep=1.5),
        blip("Chirp Down", 2400.0, ms=70, sweep=-1.5),
    ],
    "music": [
        block("Conductor Tap", 1250.0, ms=100, gains=(1.0, 0.4, 0.15, 0.05)),
    ],
    "music/classic": [
        block("Pendulum Tick", 2100.0, ms=60, decay_ms=10.0, gains=(1.0, 0.6, 0.3, 0.15),
              noise=0.5),
        block("Pendulum Tock", 1500.0, ms=70, decay_ms=12.0, gains=(1.0, 0.5, 0.25, 0.1),
              noise=0.45),
        bell("Bell Accent", 1568.0, ms=240, decay_ms=90.0),
        block("Clockwork Click", 3300.0, ms=35, decay_ms=6.0, gains=(1.0, 0.4, 0.1, 0.0),
              noise=0.6, fade_ms=5.0),
    ],
    "music/modern": [
        blip("Studio Click", 1000.0, ms=40, square=True, decay_ms=15.0, fade_ms=6.0),
        blip("Studio Click Accent", 1500.0, ms=45, square=True, decay_ms=18.0, fade_ms=6.0),
    ],
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_library_sounds.py OUTPUT_DIR")
    root = sys.argv[1]
    seed = 1
    for folder, voices in sorted(LIBRARY.items()):
        path = os.path.join(root, *folder.split("/"))
        os.makedirs(path, exist_ok=True)
        lines = ["Name,Composer,Publisher"]
        for voice in voices:
            assert 20 <= voice["ms"] <= 240, voice["name"]
            write_wave(os.path.join(path, voice["name"] + ".wav"), render(voice, seed))
            lines.append(f"{voice['name']},{COMPOSER},{PUBLISHER}")
            seed += 1
        with open(os.path.join(path, "sounds.csv"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
