#!/usr/bin/env python3
"""Writes the default message sound: a short, soft 880 Hz beep."""
import math
import struct
import sys
import wave

RATE = 22050
SECONDS = 0.18
FREQ = 880.0
VOLUME = 0.25


def main(path):
    count = int(RATE * SECONDS)
    frames = bytearray()
    for i in range(count):
        # Fade in and out so the beep does not click.
        envelope = min(1.0, i / 400.0, (count - i) / 400.0)
        sample = VOLUME * envelope * math.sin(2 * math.pi * FREQ * i / RATE)
        frames += struct.pack('<h', int(sample * 32767))
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main(sys.argv[1])
