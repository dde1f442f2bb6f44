#!/usr/bin/env python3
"""Draws the game program's icon (a blue shield with a silver sword) into resources/game.ico.

Run from the repository root: python3 tools/make_game_icon.py
The icon holds a 32 x 32 and a 16 x 16 image, 32-bit with alpha.
"""
import struct
import sys


def shield_pixel(x, y, size):
    """BGRA of one pixel; coordinates in 0..1 from the top-left."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    # Shield: straight top half, then narrowing to a point at the bottom.
    half_width = 0.42 if v < 0.55 else 0.42 * max(0.0, (0.95 - v) / 0.40)
    inside = 0.06 <= v <= 0.95 and abs(u - 0.5) <= half_width
    if not inside:
        return (0, 0, 0, 0)
    edge = abs(u - 0.5) > half_width - 0.07 or v < 0.12
    if edge:
        return (40, 170, 230, 255)  # gold rim (blue, green, red, alpha)
    # Sword: a vertical blade with a cross guard.
    if abs(u - 0.5) < 0.05 and 0.16 < v < 0.84:
        return (235, 235, 235, 255)
    if abs(v - 0.62) < 0.04 and abs(u - 0.5) < 0.2:
        return (60, 90, 140, 255)
    shade = int(150 + 80 * (1 - v))
    return (shade, 70, 30, 255)


def image_entry(size, pixel=shield_pixel):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b"".join(bytes(pixel(x, y, size)) for x in range(size))
        rows.append(row)
    xor = b"".join(rows)
    mask_stride = ((size + 31) // 32) * 4
    and_mask = bytes(mask_stride * size)  # alpha decides; the mask shows all
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def write_icon(path, pixel):
    """Writes an icon of a 32 x 32 and a 16 x 16 image drawn by pixel(x, y, size)."""
    sizes = [32, 16]
    images = [image_entry(s, pixel) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


def main(path):
    write_icon(path, shield_pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/game.ico")
