#!/usr/bin/env python3
"""Draws the editor program's icon (a map of tiles with a pencil) into resources/editor.ico.

Run from the repository root: python3 tools/make_editor_icon.py
The icon holds a 32 x 32 and a 16 x 16 image, 32-bit with alpha (see make_game_icon.py).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_icon import write_icon  # noqa: E402


def map_pixel(x, y, size):
    """BGRA of one pixel; coordinates in 0..1 from the top-left."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    # Pencil: a diagonal band from the top-right towards the bottom-left, with a dark tip.
    across = abs((1.0 - u) - v) / 1.4142
    if across < 0.07 and u > 0.3 and v < 0.7:
        if u < 0.4:
            return (40, 40, 40, 255)          # tip
        if u < 0.5:
            return (150, 200, 235, 255)       # wood
        return (30, 170, 240, 255)            # yellow body
    if not (0.06 <= u <= 0.94 and 0.06 <= v <= 0.94):
        return (0, 0, 0, 0)
    # Map: a 4 x 4 board of grass and water tiles with white grid lines.
    cell = 0.88 / 4
    cu = (u - 0.06) / cell
    cv = (v - 0.06) / cell
    if min(cu % 1.0, cv % 1.0) < 0.08:
        return (255, 255, 255, 255)
    water = (int(cu) + int(cv) * 3) % 5 == 0
    return (200, 120, 40, 255) if water else (60, 170, 70, 255)


if __name__ == "__main__":
    write_icon(sys.argv[1] if len(sys.argv) > 1 else "resources/editor.ico", map_pixel)
