#!/usr/bin/env python3
"""Writes a short, soft beep: the default message sound (880 Hz), or the
connection sounds with their own pitch and length (make_msg_wav.py PATH HZ SECONDS)."""
import math
import struct
import sys
import wave

RATE = 22050
SECONDS = 0.18
FREQ = 880.0
VOLUME = 0.25


def main(path, freq=FREQ, seconds=SECONDS):
    count = int(RATE * seconds)
    frames = bytearray()
    for i in range(count):
        # Fade in and out so the beep does not click.
        envelope = min(1.0, i / 400.0, (count - i) / 400.0)
        sample = VOLUME * envelope * math.sin(2 * math.pi * freq * i / RATE)
        frames += struct.pack('<h', int(sample * 32767))
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main(sys.argv[1], *(float(v) for v in sys.argv[2:4]))
