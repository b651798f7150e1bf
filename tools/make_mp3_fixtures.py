#!/usr/bin/env python3
"""Derives the tagged, VBRI and WAVE-wrapped MP3 fixtures from the lame-made ones."""
import struct
import sys
from pathlib import Path

out = Path(sys.argv[1])


def frame_bytes(header: bytes) -> int:
    # MPEG-2 Layer III only: the VBR fixture is 22.05 kHz.
    rates = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0]
    bit_rate = rates[header[2] >> 4] * 1000
    return 72 * bit_rate // 22050 + ((header[2] >> 1) & 1)


def id3v2(text: str) -> bytes:
    body = text.encode("latin-1")
    frame = b"TIT2" + struct.pack(">I", len(body) + 1) + b"\0\0" + b"\0" + body
    size = len(frame)
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + syncsafe + frame


def id3v1(title: str) -> bytes:
    return b"TAG" + title.encode("latin-1").ljust(30, b"\0") + bytes(95)


def chunk(name: bytes, body: bytes) -> bytes:
    return name + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


cbr = (out / "cbr_info.mp3").read_bytes()
(out / "id3_tags.mp3").write_bytes(id3v2("Tactivo one") + id3v2("Tactivo two") + cbr + id3v1("Tactivo"))

# The Xing frame of the VBR fixture becomes a VBRI frame of the same size.
vbr = (out / "vbr_xing.mp3").read_bytes()
first = frame_bytes(vbr)
xing = vbr.find(b"Xing")
frames = struct.unpack(">I", vbr[xing + 8:xing + 12])[0]
vbri = b"VBRI" + struct.pack(">HHHII", 1, 0, 75, len(vbr) - first, frames) + struct.pack(">HHHH", 0, 1, 2, 0)
frame = vbr[:4] + bytes(32) + vbri
frame += bytes(first - len(frame))
(out / "vbri.mp3").write_bytes(frame + vbr[first:])

# MPEG Layer III payload in WAVE, followed by a LIST chunk that is not MPEG data.
fmt = struct.pack("<HHIIHHH", 0x55, 1, 44100, 8000, 1, 0, 12) + struct.pack("<HIHHH", 1, 2, 209, 1, 1393)
body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"fact", struct.pack("<I", 22050)) + chunk(b"data", cbr)
body += chunk(b"LIST", b"INFO" + chunk(b"ISFT", b"Tactivo fixture\0"))
(out / "mp3_in_wave.wav").write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)
