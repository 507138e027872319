#!/usr/bin/env python3
"""Builds a template file (*.shab) from a list of words, with the codes the
template editor writes: start codes 20+L / 30+M / 2L3M, further cells 0->1, 1->4.

Usage: shab.py OUT.shab  H:col,row,len  V:col,row,len ...
"""
import sys


def build(words):
    grid = [[0] * 42 for _ in range(42)]  # [col][row]
    for d, c, r, n in words:
        code = grid[c][r]
        if d == 'H':
            grid[c][r] = 2000 + 100 * n + code if 32 <= code <= 39 else 20 + n
        else:
            grid[c][r] = 2000 + 100 * (code - 20) + 30 + n if 22 <= code <= 29 else 30 + n
        for i in range(1, n):
            cc, rr = (c + i, r) if d == 'H' else (c, r + i)
            if grid[cc][rr] == 0:
                grid[cc][rr] = 1
            elif grid[cc][rr] == 1:
                grid[cc][rr] = 4
    cells = [(c, r) for c in range(42) for r in range(42) if grid[c][r]]
    c0, c1 = min(c for c, _ in cells), max(c for c, _ in cells)
    r0, r1 = min(r for _, r in cells), max(r for _, r in cells)
    rows = []
    for r in range(r0, r1 + 1):
        rows.append(''.join(f'{grid[c][r]}\t' for c in range(c0, c1 + 1)))
    return f'{c1 - c0 + 1}\r\n' + '\r\n'.join(rows)


def main():
    words = []
    for arg in sys.argv[2:]:
        d, rest = arg.split(':')
        c, r, n = map(int, rest.split(','))
        words.append((d, c, r, n))
    with open(sys.argv[1], 'wb') as f:
        f.write(build(words).encode('ascii'))


if __name__ == '__main__':
    main()
