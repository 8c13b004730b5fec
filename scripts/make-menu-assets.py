#!/usr/bin/env python3
"""Makes the menu music, the interface sounds (click, error, buy) and the five sanity faces.

Everything this script writes is made here from sine, triangle and square tones and drawn
shapes, so the output is the same on every run; it is dedicated to the public domain (CC0).
Usage: python3 scripts/make-menu-assets.py
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RATE = 22050


def write_wav(name, samples):
    path = os.path.join(HERE, "sounds", name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


def note(freq, seconds, volume=0.3, attack=0.005, release=0.05, shape="sine"):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= min(1.0, (seconds - t) / release) if release > 0 else 1.0
        phase = (freq * t) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        elif shape == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        else:  # soft square
            v = math.tanh(4 * math.sin(2 * math.pi * phase))
        out.append(v * env * volume)
    return out


def mix(length, parts):
    out = [0.0] * length
    for start, samples in parts:
        for i, s in enumerate(samples):
            if 0 <= start + i < length:
                out[start + i] += s
    return out


def menu_music():
    # Four bars of a slow I-vi-IV-V in C, a pad and an arpeggio; loops seamlessly (3 s a bar).
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63), (196.00, 246.94, 293.66)]
    bar = 3.0
    length = int(bar * len(chords) * RATE)
    parts = []
    for b, chord in enumerate(chords):
        start = int(b * bar * RATE)
        for f in chord:
            parts.append((start, note(f / 2, bar, 0.07, attack=0.4, release=0.4, shape="triangle")))
        for k in range(12):
            f = chord[k % 3] * (2 if k % 6 >= 3 else 1)
            parts.append((start + int(k * bar / 12 * RATE), note(f, 0.24, 0.09, attack=0.01, release=0.2)))
    return mix(length, parts)


def click():
    return note(1800, 0.035, 0.5, attack=0.001, release=0.03, shape="square")


def error():
    return note(330, 0.14, 0.35, release=0.04, shape="square") + note(220, 0.2, 0.35, release=0.08, shape="square")


def warning():
    """Two short high beeps: a meter is running low."""
    length = int(0.36 * RATE)
    return mix(length, [(0, note(1318.5, 0.1, 0.3, release=0.03)), (int(0.18 * RATE), note(1318.5, 0.1, 0.3, release=0.03))])


def buy():
    length = int(0.45 * RATE)
    return mix(length, [(0, note(880, 0.2, 0.3)), (int(0.09 * RATE), note(1174.66, 0.2, 0.3)),
                        (int(0.18 * RATE), note(1760, 0.27, 0.3, release=0.2))])


def write_png(name, size, pixel):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(pixel(x + 0.5, y + 0.5))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, "sprites", name + ".png"), "wb") as f:
        f.write(png)


def face(colour, mouth, dead=False):
    """mouth: curvature of the mouth, +1 a wide smile, -1 a frown."""
    size = 128
    c = size / 2

    def pixel(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > 60:
            return (0, 0, 0, 0)
        if r > 56:
            return (40, 30, 20, 255)
        ink = False
        for ex in (-20, 20):
            ex_, ey_ = dx - ex, dy + 16
            if dead:
                ink |= abs(abs(ex_) - abs(ey_)) < 2.5 and abs(ex_) < 8
            else:
                ink |= math.hypot(ex_, ey_) < 7
        # The mouth: a parabola below the centre; image rows grow downwards.
        if abs(dx) < 26:
            mouth_y = 16 + mouth * 12 * (1 - (dx / 26) ** 2)
            ink |= abs(dy - mouth_y) < 3
        if ink:
            return (40, 30, 20, 255)
        shade = 1 - 0.25 * max(0.0, (dx + dy) / 80)
        return (int(colour[0] * shade), int(colour[1] * shade), int(colour[2] * shade), 255)

    return size, pixel


def item(kind):
    """The inventory pictures of the camp's items, on a clear background."""
    size = 96

    def pixel(x, y):
        u, v = x / size - 0.5, y / size - 0.5  # image rows grow downwards
        if kind == "axe":
            if abs(u + v * 0.2) < 0.05 and -0.42 < v < 0.42:
                return (120, 80, 45, 255)
            if 0.0 < u < 0.32 and -0.4 < v < -0.1 and (u - 0.05) ** 2 + (v + 0.25) ** 2 < 0.06:
                return (175, 180, 190, 255)
        elif kind == "gem":
            if abs(u) / 0.36 + abs(v + 0.05) / 0.42 < 1:
                shade = 1 - 0.4 * max(0.0, u + v)
                return (int(80 * shade), int(220 * shade), int(235 * shade), 255)
        elif kind == "key":
            r = math.hypot(u + 0.22, v)
            if 0.07 < r < 0.17 or (abs(v) < 0.045 and -0.08 < u < 0.38) or (0.22 < u < 0.3 and 0 < v < 0.14):
                return (235, 200, 60, 255)
        elif kind == "apple":
            if math.hypot(u, v + 0.04) < 0.34:
                shade = 1 - 0.35 * max(0.0, (u + v) * 1.4)
                return (int(215 * shade), int(40 * shade), int(35 * shade), 255)
            if abs(u - 0.03) < 0.035 and -0.46 < v < -0.3:
                return (110, 70, 35, 255)
            if (u - 0.13) ** 2 / 0.012 + (v + 0.4) ** 2 / 0.003 < 1:
                return (70, 160, 60, 255)
        elif kind == "firstaid":
            if abs(u) < 0.4 and abs(v) < 0.32:
                if (abs(u) < 0.07 and abs(v) < 0.22) or (abs(v) < 0.07 and abs(u) < 0.22):
                    return (210, 40, 40, 255)
                return (245, 245, 245, 255)
        return (0, 0, 0, 0)

    return size, pixel


def star():
    """The taxi rating's star: five points, gold with a darker rim, on a clear background."""
    size = 96
    c = size / 2

    def inside(x, y, scale):
        # A point is inside the star when its radius is under the star's edge at its angle.
        dx, dy = x - c, c - y
        r = math.hypot(dx, dy)
        a = (math.atan2(dx, dy) % (2 * math.pi / 5)) / (2 * math.pi / 5)  # 0 at a point, 0.5 between
        outer, inner = 46 * scale, 19 * scale
        t = abs(a - 0.5) * 2  # 1 at a point, 0 halfway between two
        return r < inner + (outer - inner) * t ** 1.6

    def pixel(x, y):
        if inside(x, y, 0.86):
            shade = 1 - 0.25 * max(0.0, (x - y) / size)
            return (int(255 * shade), int(205 * shade), int(40 * shade), 255)
        if inside(x, y, 1.0):
            return (150, 95, 15, 255)
        return (0, 0, 0, 0)

    return size, pixel


def main():
    os.makedirs(os.path.join(HERE, "sounds"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "sprites"), exist_ok=True)
    write_wav("menu_music", menu_music())
    write_wav("click", click())
    write_wav("error", error())
    write_wav("buy", buy())
    write_wav("warning", warning())
    for name, colour, mouth, dead in [("face_very_happy", (110, 210, 90), 1.0, False),
                                      ("face_happy", (180, 215, 80), 0.5, False),
                                      ("face_normal", (240, 205, 70), 0.0, False),
                                      ("face_sad", (240, 140, 60), -0.6, False),
                                      ("face_dead", (150, 150, 150), -0.3, True)]:
        write_png(name, *face(colour, mouth, dead))
    write_png("star", *star())
    for kind in ("axe", "gem", "key", "firstaid", "apple"):
        write_png("item_" + kind, *item(kind))


if __name__ == "__main__":
    main()
