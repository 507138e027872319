#!/usr/bin/env python3
"""Draws the cell picture of the saved crossword pictures, data/Panel/Panel_Big.bmp:
a white 30 x 30 cell with a one-pixel near-black border, as a 24-bit BMP.

Usage: make_cell_picture.py [OUT.bmp]   (default: data/Panel/Panel_Big.bmp beside this folder)
"""
import os
import struct
import sys

SIZE = 30
BORDER = (0x28, 0x28, 0x28)   # dark enough to print as a clean line
INSIDE = (0xFF, 0xFF, 0xFF)


def pixel(x, y):
    edge = x == 0 or y == 0 or x == SIZE - 1 or y == SIZE - 1
    return BORDER if edge else INSIDE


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
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Panel", "Panel_Big.bmp")
    with open(out, "wb") as f:
        f.write(bmp(SIZE, SIZE, pixel))


if __name__ == "__main__":
    main()
