#!/usr/bin/env python3
"""Draws the recording tool's pictures into assets/Recording/: the three hand pointers and the game
icon, as PNG files (standard library only). Run from the repository root."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Recording")


def write_png(path, w, h, pixels):
    """pixels: list of rows (top first) of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) - r


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def hand_distance(x, y):
    """Signed distance to a pointing hand in a 200 x 250 box (y down); the fingertip is near (70, 12)."""
    d = capsule(x, y, 70, 30, 70, 120, 19)                       # index finger
    d = min(d, rounded_box(x, y, 105, 175, 62, 60, 28))           # palm
    for fx in (103, 133, 160):                                    # folded fingers
        d = min(d, capsule(x, y, fx, 125, fx, 150, 16))
    d = min(d, capsule(x, y, 48, 170, 30, 135, 17))               # thumb
    d = min(d, rounded_box(x, y, 112, 232, 48, 22, 10))           # cuff
    return d


def draw_hand(style):
    w, h = 200, 250
    fill = {"white": (250, 250, 250), "skin": (255, 205, 160), "real": (236, 182, 150)}[style]
    line = (30, 30, 35) if style != "real" else (120, 70, 55)
    width = 6.0 if style != "real" else 2.5
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            x, y = i + 0.5, j + 0.5
            d = hand_distance(x, y)
            cover = max(0.0, min(1.0, 0.5 - d))
            if cover <= 0:
                row.append((0, 0, 0, 0))
                continue
            inner = max(0.0, min(1.0, 0.5 - (d + width)))
            r, g, b = fill
            if style == "real":
                # Soft shading from the upper left, and a nail on the fingertip.
                shade = 0.82 + 0.18 * max(0.0, min(1.0, 1.0 - (x + y) / 420.0))
                r, g, b = (int(c * shade) for c in fill)
                if capsule(x, y, 70, 20, 70, 34, 10) < 0:
                    r, g, b = 250, 215, 205
            if y > 210:
                r, g, b = (70, 110, 200) if style != "white" else (230, 230, 240)
            c = tuple(int(fc * inner + lc * (1 - inner)) for fc, lc in zip((r, g, b), line))
            row.append(c + (int(255 * cover),))
        rows.append(row)
    return w, h, rows


def draw_icon():
    n = 256
    rows = []
    for j in range(n):
        row = []
        for i in range(n):
            x, y = i + 0.5, j + 0.5
            d = rounded_box(x, y, 128, 128, 124, 124, 48)
            cover = max(0.0, min(1.0, 0.5 - d))
            t = y / n
            r, g, b = int(255 * (1 - t) + 255 * t), int(150 * (1 - t) + 90 * t), int(60 * (1 - t) + 120 * t)
            # Four puzzle pieces drifting apart.
            for k, (cx, cy, col) in enumerate(((96, 96, (80, 190, 250)), (160, 92, (250, 220, 80)),
                                               (92, 164, (120, 220, 120)), (166, 170, (250, 250, 250)))):
                if rounded_box(x, y, cx, cy, 26, 26, 8) < 0 or math.hypot(x - cx - (26 if k % 2 == 0 else -26), y - cy) < 10:
                    r, g, b = col
            row.append((r, g, b, int(255 * cover)))
        rows.append(row)
    return n, n, rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, style in (("HandCartoonWhite", "white"), ("HandCartoonSkin", "skin"), ("HandRealisticWoman", "real")):
        w, h, rows = draw_hand(style)
        write_png(os.path.join(OUT, name + ".png"), w, h, rows)
    w, h, rows = draw_icon()
    write_png(os.path.join(OUT, "GameIcon.png"), w, h, rows)


if __name__ == "__main__":
    main()
