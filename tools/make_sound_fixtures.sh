#!/usr/bin/env bash
# Makes the committed sound-reader fixtures in tests/fixtures from synthetic signals.
# Needs sox, lame and mpg123 (fixture tools only, not build dependencies) and python3.
set -euo pipefail
out="$(cd "$(dirname "$0")/../tests/fixtures" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Compressed WAVE: whole blocks only (505, 500 and 320 frames a block), so the reference
# decoding and ours cover the same frames.
sox -n -r 8000 -c 2 -b 16 "$tmp/stereo.wav" synth 0.2525 sine 300-2000 sine 500 vol 0.6
sox "$tmp/stereo.wav" -e ima-adpcm "$out/ima_adpcm_stereo.wav"
sox -n -r 8000 -c 2 -b 16 "$tmp/stereo500.wav" synth 0.25 sine 300-2000 sine 500 vol 0.6
sox "$tmp/stereo500.wav" -e ms-adpcm "$out/ms_adpcm_stereo.wav"
sox -n -r 8000 -c 1 -b 16 "$tmp/mono.wav" synth 0.8 sine 200-1500 vol 0.5
sox "$tmp/mono.wav" -e gsm-full-rate "$out/gsm610_mono.wav"
for f in ima_adpcm_stereo ms_adpcm_stereo gsm610_mono; do
  sox "$out/$f.wav" -t raw -e signed -b 16 -L "$out/$f.ref.raw"
done

# G.711: the standard decoding of every code, 16-bit.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)))' > "$tmp/codes.raw"
sox -t raw -r 8000 -c 1 -e a-law -b 8 "$tmp/codes.raw" -t raw -e signed -b 16 -L "$out/alaw_codes.ref.raw"
sox -t raw -r 8000 -c 1 -e mu-law -b 8 "$tmp/codes.raw" -t raw -e signed -b 16 -L "$out/mulaw_codes.ref.raw"

# MP3: 22050 frames at 44.1 kHz (MPEG-1) and 17640 at 22.05 kHz (MPEG-2), mono.
sox -n -r 44100 -c 1 -b 16 "$tmp/tone44.wav" synth 0.5 sine 440-880 vol 0.5
sox -n -r 22050 -c 1 -b 16 "$tmp/tone22.wav" synth 0.8 sine 330-660 vol 0.5
lame --quiet --cbr -b 64 "$tmp/tone44.wav" "$out/cbr_info.mp3"
lame --quiet -t --cbr -b 32 "$tmp/tone22.wav" "$out/cbr_notag.mp3"
lame --quiet -V 6 "$tmp/tone22.wav" "$out/vbr_xing.mp3"
python3 "$(dirname "$0")/make_mp3_fixtures.py" "$out"

# The first 2048 samples of mpg123's own gapless decoding, 16-bit.
for f in cbr_info vbr_xing; do
  mpg123 -q -e s16 -s "$out/$f.mp3" | head -c 4096 > "$out/$f.ref.raw"
done

# Resampling: a 1500 Hz, 50 ms accent at 44.1 kHz, and sox's very-high-quality conversion of
# it to 48 and 96 kHz (no dither, so the reference is the resampler's alone).
sox -n -r 44100 -c 1 -b 16 "$out/accent_1500hz_44k.wav" synth 0.05 sine 1500 vol 0.5
for rate in 48000 96000; do
  sox -D "$out/accent_1500hz_44k.wav" -t raw -e signed -b 16 -L "$out/accent_1500hz_${rate}.ref.raw" rate -v "$rate"
done
