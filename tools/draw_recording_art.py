#!/usr/bin/env python3
"""Draws the recording tool's pictures into assets/Recording/: the two cartoon hand pointers, the
realistic hand (a shaded, softly lit hand with tapered fingers, knuckles, creases and a polished
nail) and the game icon, as PNG files (standard library only). Run from anywhere."""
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
    fill = {"white": (250, 250, 250), "skin": (255, 205, 160)}[style]
    line = (30, 30, 35)
    width = 6.0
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
            if y > 210:
                r, g, b = (70, 110, 200) if style != "white" else (230, 230, 240)
            c = tuple(int(fc * inner + lc * (1 - inner)) for fc, lc in zip((r, g, b), line))
            row.append(c + (int(255 * cover),))
        rows.append(row)
    return w, h, rows


def round_cone(px, py, ax, ay, ra, bx, by, rb):
    """Distance to a capsule whose radius runs from ra at a to rb at b (close enough for drawing)."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) - (ra + (rb - ra) * t)


def smin(a, b, k):
    """Smooth union: joins two shapes with a fillet of about k."""
    h = max(0.0, min(1.0, 0.5 + 0.5 * (b - a) / k))
    return b + (a - b) * h - k * h * (1 - h)


# The realistic hand's parts in a 200 x 250 box (y down), the fingertip near (70, 12).
REAL_PARTS = {
    "index": lambda x, y: round_cone(x, y, 70, 24, 11.5, 74, 128, 15.5),
    "middle": lambda x, y: round_cone(x, y, 103, 128, 15.5, 100, 158, 14),
    "ring": lambda x, y: round_cone(x, y, 131, 133, 14.5, 127, 160, 13),
    "little": lambda x, y: round_cone(x, y, 155, 142, 12.5, 150, 165, 11.5),
    "palm": lambda x, y: rounded_box(x, y, 112, 178, 52, 42, 30),
    "thumb": lambda x, y: round_cone(x, y, 72, 205, 20, 46, 160, 13),
    "wrist": lambda x, y: round_cone(x, y, 112, 205, 42, 118, 262, 34),
}


def real_hand_distance(x, y):
    p = {k: f(x, y) for k, f in REAL_PARTS.items()}
    d = smin(p["palm"], p["wrist"], 18)
    d = smin(d, p["index"], 10)
    for k in ("middle", "ring", "little"):
        d = smin(d, p[k], 5)
    d = smin(d, p["thumb"], 8)
    return d, p


def draw_real_hand():
    """Twice the cartoon hands' resolution, for a clean edge at the pointer's size."""
    scale = 2
    w, h = 200 * scale, 250 * scale
    skin, deep = (238, 192, 166), (205, 140, 120)
    light = (-0.45, -0.6, 0.66)  # from the upper left, in front
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            x, y = (i + 0.5) / scale, (j + 0.5) / scale
            d, parts = real_hand_distance(x, y)
            shadow = real_hand_distance(x - 5, y - 7)[0]
            cover = max(0.0, min(1.0, 0.5 - d * scale))
            fade = max(0.0, min(1.0, (250 - y) / 40))  # the arm fades out at the bottom edge
            shadow_a = 0.22 * max(0.0, min(1.0, 0.5 - shadow / 6)) * fade
            if cover <= 0:
                row.append((0, 0, 0, int(255 * shadow_a)))
                continue
            # A dome-like surface: steep at the outline, flat inside; lit from the upper left.
            e = 0.35
            gx = (real_hand_distance(x + e, y)[0] - real_hand_distance(x - e, y)[0]) / (2 * e)
            gy = (real_hand_distance(x, y + e)[0] - real_hand_distance(x, y - e)[0]) / (2 * e)
            g = math.hypot(gx, gy) or 1
            s = max(0.0, min(1.0, 1 + d / 14))  # 1 at the edge, 0 deep inside
            nx, ny, nz = gx / g * s, gy / g * s, math.sqrt(max(0.0, 1 - s * s))
            lam = max(0.0, nx * light[0] + ny * light[1] + nz * light[2])
            rim = s ** 3  # warmer, deeper colour where light passes through the edges
            r, gg, b = (sc + (dc - sc) * rim * 0.8 for sc, dc in zip(skin, deep))
            k = 0.62 + 0.45 * lam
            r, gg, b = r * k, gg * k, b * k
            # Creases between the folded fingers and along the thumb.
            crease = 0.0
            for a, c, weight in (("middle", "ring", 0.35), ("ring", "little", 0.35), ("index", "middle", 0.35),
                                 ("thumb", "palm", 0.2 * max(0.0, min(1.0, (195 - y) / 25))),
                                 ("thumb", "middle", 0.3)):
                if parts[a] < 2 and parts[c] < 2:
                    crease = max(crease, max(0.0, 1 - abs(parts[a] - parts[c]) / 1.6) * weight)
            # Knuckle lines across the index finger.
            for ky in (60, 95):
                if parts["index"] < 0:
                    crease = max(crease, max(0.0, 1 - abs(y - ky - (x - 70) ** 2 * 0.02) / 1.2) * 0.1 *
                                 max(0.0, min(1.0, -parts["index"] / 4)))
            r, gg, b = r * (1 - crease), gg * (1 - crease * 1.1), b * (1 - crease * 1.1)
            # A polished nail with a highlight.
            nail = round_cone(x, y, 70.5, 21, 6.5, 71.5, 36, 7.5)
            if nail < 0:
                t = max(0.0, min(1.0, -nail * scale / 2))
                nr, ng, nb = 226, 120, 140
                hi = max(0.0, 1 - math.hypot(x - 67.5, y - 25) / 4.5) * 0.55
                nr, ng, nb = (c + (255 - c) * hi for c in (nr, ng, nb))
                r, gg, b = (sc + (ncol - sc) * t for sc, ncol in zip((r, gg, b), (nr, ng, nb)))
            # A fine darker outline keeps the hand readable on pale and dark pictures alike.
            edge = max(0.0, min(1.0, 1 - (-d * scale) / 2.2)) * 0.45
            r, gg, b = (c * (1 - edge) + oc * edge for c, oc in zip((r, gg, b), (110, 62, 52)))
            a = cover * fade + shadow_a * (1 - cover * fade)
            row.append((int(min(255, r)), int(min(255, gg)), int(min(255, b)), int(255 * min(1.0, a))))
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
    for name, style in (("HandCartoonWhite", "white"), ("HandCartoonSkin", "skin")):
        w, h, rows = draw_hand(style)
        write_png(os.path.join(OUT, name + ".png"), w, h, rows)
    w, h, rows = draw_real_hand()
    write_png(os.path.join(OUT, "HandRealisticWoman.png"), w, h, rows)
    w, h, rows = draw_icon()
    write_png(os.path.join(OUT, "GameIcon.png"), w, h, rows)


if __name__ == "__main__":
    main()
