#!/usr/bin/env python3
"""Draws data/Panel/Panel_Small.bmp, the template editor's picture of an
occupied cell: a light cell with a thin dark border and a soft inner shade.
Run by hand from the repository root; the output is committed."""
import struct
import sys

SIZE = 25
BORDER = (60, 60, 70)
FACE = (250, 250, 247)
SHADE = (214, 216, 224)


def pixel(x, y):
    if x == 0 or y == 0 or x == SIZE - 1 or y == SIZE - 1:
        return BORDER
    if x == SIZE - 2 or y == SIZE - 2:  # inner shade at the bottom and right
        return SHADE
    return FACE


def bmp(width, height, pixel_at):
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel_at(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "data/Panel/Panel_Small.bmp"
    with open(out, "wb") as f:
        f.write(bmp(SIZE, SIZE, pixel))
