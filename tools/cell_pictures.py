#!/usr/bin/env python3
"""Draws the program's two cell pictures as 24-bit BMP files:
data/Panel/Panel_Big.bmp (30 x 30, the saved crossword pictures: a white cell
with a one-pixel near-black border that prints as a clean line) and
data/Panel/Panel_Small.bmp (25 x 25, the template editor's occupied cell: a
sky-blue face, a thin navy border and a soft inner shade at the bottom and right).
Run by hand; the output is committed.

Usage: cell_pictures.py [FOLDER]   (default: data/Panel beside this folder)
"""
import os
import struct
import sys


def big(x, y, size=30):
    edge = x in (0, size - 1) or y in (0, size - 1)
    return (0x28, 0x28, 0x28) if edge else (0xFF, 0xFF, 0xFF)


def small(x, y, size=25):
    # A sky-blue face, clearly apart from the cream of empty cells even when
    # the editor draws it at half size.
    if x in (0, size - 1) or y in (0, size - 1):
        return (40, 52, 96)
    if x == size - 2 or y == size - 2:
        return (150, 174, 214)
    return (186, 208, 240)


def bmp(width, height, pixel_at):
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):  # BMP rows run bottom to top
        row = bytearray()
        for x in range(width):
            r, g, b = pixel_at(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return header + info + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Panel")
    for name, size, pixel in (("Panel_Big.bmp", 30, big), ("Panel_Small.bmp", 25, small)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp(size, size, pixel))


if __name__ == "__main__":
    main()
