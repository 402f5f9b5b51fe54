#!/usr/bin/env python3
"""Writes resources/sounds/SNDCOPY.wav, the copy sound: a short two-note chime.

The format is the one the program has always played: PCM, one channel, 8 bits,
11,025 samples per second, 5,480 bytes of samples (about half a second).
"""
import math
import struct
import sys

RATE = 11025
SAMPLES = 5480


def sample(i):
    t = i / RATE
    # Two notes a fifth apart, each fading out; the second starts a little later.
    first = math.sin(2 * math.pi * 1046.5 * t) * math.exp(-t * 9)
    second = math.sin(2 * math.pi * 1568.0 * t) * math.exp(-(t - 0.06) * 7) if t >= 0.06 else 0.0
    attack = min(1.0, i / 40)  # no click at the start
    release = min(1.0, (SAMPLES - 1 - i) / 200)  # nor at the end
    value = 0.45 * first + 0.35 * second
    return max(0, min(255, round(128 + 127 * value * attack * release)))


def main(path):
    data = bytes(sample(i) for i in range(SAMPLES))
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)  # PCM, mono, rate, bytes/s, align, bits
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/sounds/SNDCOPY.wav")
