#!/usr/bin/env python3
"""Draws the program's icon and writes it as resources/quillet.ico.

A white quill with a gold nib lying across a blue rounded square, at 48, 32, 24 and 16 pixels,
each 32 bits per pixel with an alpha channel (17,542 bytes in all). Each size is drawn at four
times its size and averaged down, so the edges are smooth. Run from the repository root:
python3 tools/make_icon.py
"""
import math
import os
import struct
import sys

SIZES = (48, 32, 24, 16)
SUPERSAMPLE = 4

BLUE_TOP = (0x3A, 0x9B, 0xE0)
BLUE_BOTTOM = (0x17, 0x4E, 0x9C)
RIM = (0x0F, 0x34, 0x6C)
FEATHER = (0xFB, 0xFA, 0xF4)
FEATHER_SHADE = (0xC9, 0xD6, 0xE6)
SHAFT = (0x8A, 0x6A, 0x3A)
NIB = (0xF0, 0xB8, 0x30)
INK = (0x10, 0x20, 0x40)


def inside_rounded_square(x, y, radius):
    """x, y in 0..1; a square with corners rounded by `radius`."""
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def quill_colour(x, y):
    """The quill, lying from the top right to the bottom left; None outside it."""
    # Coordinates along the quill (u from the nib's tip at 0 to the feather's end at 1) and
    # across it (v, 0 on the shaft).
    tip = (0.20, 0.84)
    end = (0.86, 0.14)
    dx, dy = end[0] - tip[0], end[1] - tip[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = x - tip[0], y - tip[1]
    u = (px * ux + py * uy) / length
    v = (-px * uy + py * ux) / length
    if u < 0 or u > 1:
        return None
    if u < 0.16:  # the nib: a narrow gold point
        if abs(v) <= 0.045 * (u / 0.16):
            return NIB
        return None
    # The vane: widest two thirds of the way up, curved a little to one side.
    t = (u - 0.16) / 0.84
    half = 0.17 * math.sin(math.pi * min(t * 1.15, 1.0)) ** 0.8
    bend = 0.03 * math.sin(math.pi * t)
    w = v - bend
    if abs(w) <= 0.018 and t < 0.97:
        return SHAFT
    if -half * 0.75 <= w <= half:
        # A few barbs cut into the vane, and the underside in shadow.
        barb = (t * 9.0 + w * 6.0) % 1.0
        if w > 0 and barb < 0.08 and t > 0.2:
            return FEATHER_SHADE
        return FEATHER if w > 0 else FEATHER_SHADE
    return None


def pixel(x, y):
    """RGBA of the point x, y (0..1)."""
    if not inside_rounded_square(x, y, 0.22):
        return (0, 0, 0, 0)
    quill = quill_colour(x, y)
    if quill is not None:
        return quill + (255,)
    if not inside_rounded_square((x - 0.5) / 0.92 + 0.5, (y - 0.5) / 0.92 + 0.5, 0.20):
        return RIM + (255,)
    # A drop of ink under the nib.
    if (x - 0.17) ** 2 + (y - 0.87) ** 2 <= 0.05 ** 2:
        return INK + (255,)
    mix = y
    colour = tuple(round(a + (b - a) * mix) for a, b in zip(BLUE_TOP, BLUE_BOTTOM))
    return colour + (255,)


def draw(size):
    """Rows top to bottom of (r, g, b, a), averaged from SUPERSAMPLE^2 points per pixel."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    cr, cg, cb, ca = pixel((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(a / (n * n))))
        rows.append(row)
    return rows


def icon_image(size):
    """One image of the icon file: BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask."""
    rows = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def icon_file():
    images = [icon_image(size) for size in SIZES]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b''.join(images)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, 'resources', 'quillet.ico')
    data = icon_file()
    with open(path, 'wb') as f:
        f.write(data)
    print(f'{path}: {len(data)} bytes')
    return 0


if __name__ == '__main__':
    sys.exit(main())
