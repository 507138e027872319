#!/usr/bin/env python3
"""The sample templates shipped in data/Templates, drawn word by word with the
template editor's placement rules and written in the editor's file format.

    templates.py write          write every template of TEMPLATES (and check it)
    templates.py check          check the shipped files: each one must equal what
                                its word list draws, reopen in the editor unchanged,
                                and be reachable by placing its slots one by one
    templates.py stats          size, slots, crossings and word lengths of each file
    templates.py grow W H SEED  draw a random symmetric template of at most W x H
                                cells and print its word list (a starting point
                                for a new entry of TEMPLATES)

A word is "H col row len" or "V col row len" on the editor's 40 x 40 grid; the
words are placed in the order given, and a placement that the editor would
refuse stops the tool with a message.
"""
import os
import random
import sys

SIDE = 40
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'Templates')


# ---- the editor's grid: [column][row], 0..41, the border always empty ------

def new_grid():
    return [[0] * (SIDE + 2) for _ in range(SIDE + 2)]


def cells_of(d, c, r, n):
    return [(c + i, r) if d == 'H' else (c, r + i) for i in range(n)]


def can_place(g, d, c0, r0, n):
    """The pointer-move test: may a word of length n start at (c0, r0)?"""
    if not (1 <= c0 <= SIDE and 1 <= r0 <= SIDE and 2 <= n <= 9):
        return False
    if d == 'H':
        along = lambda k: (c0 + k, r0)          # k-th cell along the word
        across = lambda c, r: ((c, r - 1), (c, r + 1))
        if c0 + n > SIDE + 1:
            return False
    else:
        along = lambda k: (c0, r0 + k)
        across = lambda c, r: ((c - 1, r), (c + 1, r))
        if r0 + n > SIDE + 1:
            return False
    at = lambda p: g[p[0]][p[1]]
    if at(along(n)) != 0:                       # the cell after the end
        return False
    if at(along(-1)) != 0:                      # the cell before the start
        return False
    first = along(0)
    if at(first) == 0 and any(at(p) for p in across(*first)):
        return False
    for k in range(1, n):
        p = along(k)
        if at(p) == 0:
            if any(at(q) for q in across(*p)):
                return False
        elif at(along(k - 1)) != 0:
            return False
    return True


def add_word(g, d, c0, r0, n):
    """AddWordSlot: start code into the first cell, 0 -> 1 -> 4 further on."""
    code = g[c0][r0]
    if d == 'H':
        g[c0][r0] = int('2%d%d' % (n, code)) if code >= 32 else 20 + n
    else:
        g[c0][r0] = int('%d3%d' % (code, n)) if code >= 22 else 30 + n
    for c, r in cells_of(d, c0, r0, n)[1:]:
        if g[c][r] == 0:
            g[c][r] = 1
        elif g[c][r] == 1:
            g[c][r] = 4


def parse_word(text):
    d, c, r, n = text.split()
    assert d in 'HV', text
    return d, int(c), int(r), int(n)


def draw(words, name='?'):
    g = new_grid()
    for w in words:
        d, c, r, n = parse_word(w) if isinstance(w, str) else w
        if not can_place(g, d, c, r, n):
            sys.exit('%s: the editor refuses "%s"' % (name, w))
        add_word(g, d, c, r, n)
    return g


def bounds(g):
    cells = [(c, r) for c in range(1, SIDE + 1) for r in range(1, SIDE + 1) if g[c][r] > 0]
    if not cells:
        raise ValueError('empty template')
    return (min(c for c, _ in cells), min(r for _, r in cells),
            max(c for c, _ in cells), max(r for _, r in cells))


def write_bytes(g):
    """WriteTemplateFile: the bounding box, TAB after every code, CR LF between rows."""
    left, top, right, bottom = bounds(g)
    rows = [''.join('%d\t' % g[c][r] for c in range(left, right + 1)) for r in range(top, bottom + 1)]
    return ('%d\r\n' % (right - left + 1) + '\r\n'.join(rows)).encode('ascii')


def editor_read(data):
    """The editor's reader: W codes per line from row 1, the rest of each line skipped."""
    lines = data.decode('ascii').split('\n')
    width = int(lines[0].split()[0])
    g = new_grid()
    row = 1
    tokens = [t for line in lines[1:] for t in [line.split()] if t]
    for t in tokens:
        for k in range(width):
            g[k + 1][row] = int(t[k])
        row += 1
    return g


# ---- the main window's reader: slots and their crossings --------------------

def read_codes(data):
    tokens = data.decode('ascii').split('\n', 1)
    cols = int(tokens[0].split()[0])
    codes = [int(t) for t in tokens[1].split()] if len(tokens) > 1 else []
    rows = len(codes) // cols
    grid = [[0] * (SIDE + 1) for _ in range(SIDE + 1)]
    for k, v in enumerate(codes[:rows * cols]):
        grid[k % cols + 1][k // cols + 1] = v
    return cols, rows, grid


def derive_slots(cols, rows, g):
    """Slots in scan order as (col, row, len, dir, crossings); a double start gives its vertical first."""
    def rule_h(c, r, n):
        return sum(1 for k in range(c, c + n)
                   if (22 <= g[k][r] <= 29 and g[c][r - 1] != 0) or g[k][r] == 4 or g[k][r] >= 32)

    def rule_v(c, r, n):
        return sum(1 for k in range(r, r + n)
                   if (32 <= g[c][k] <= 39 and g[c - 1][r] != 0) or g[c][k] == 4
                   or g[c][k] >= 2232 or 22 <= g[c][k] <= 29)

    slots = []
    for r in range(1, rows + 1):
        for c in range(1, cols + 1):
            d = g[c][r]
            if 22 <= d <= 29:
                slots.append((c, r, d % 10, 2, rule_h(c, r, d % 10)))
            elif 32 <= d <= 39:
                slots.append((c, r, d % 10, 3, rule_v(c, r, d % 10)))
            elif d >= 2232:
                slots.append((c, r, d % 10, 3, rule_v(c, r, d % 10)))
                slots.append((c, r, d // 100 % 10, 2, rule_h(c, r, d // 100 % 10)))
    return slots


def sort_slots(slots):
    return sorted(slots, key=lambda s: (-s[4], -s[2]))


def slot_words(slots):
    return [('H' if s[3] == 2 else 'V', s[0], s[1], s[2]) for s in slots]


def placeable_in_some_order(words):
    """True when the editor can draw these words one after another in some order
    (tried greedily: place any word the rules allow until none is left)."""
    g = new_grid()
    left = list(words)
    while left:
        for w in left:
            if can_place(g, *w):
                add_word(g, *w)
                left.remove(w)
                break
        else:
            return False
    return True


# ---- the sample templates ---------------------------------------------------

TEMPLATES = {}


def words(text):
    t = text.split()
    return ['%s %s %s %s' % tuple(t[k:k + 4]) for k in range(0, len(t), 4)]


# Example.shab and Small.shab are kept as they are (the example of the file
# format and the template the README starts with); `check` still checks them.
# The others were drawn with `grow` (lattice-like: words on odd rows and
# columns, half-turn symmetric; words of 4 to 8 letters, as short words that
# cross twice are the ones a fill most often cannot find), chosen among many
# for a high share filled from a word base of about 10,000 answers, and are
# kept here as data.

# A small crossword for children: eight short words.
TEMPLATES['Child.shab'] = words("""
    H 3 1 5   H 1 7 5   V 3 1 5   V 5 3 5   V 7 1 5   V 1 3 5
    H 1 3 5   H 3 5 5
""")

# Medium, 11 x 11.
TEMPLATES['Medium1.shab'] = words("""
    H 1 11 8   H 4 1 8   V 1 7 5   V 11 1 5   H 1 9 6   H 6 3 6
    V 7 1 5   V 5 7 5   V 9 3 6   V 3 4 6   H 1 5 4   H 8 7 4
    V 11 7 5   V 1 1 5   H 1 7 6   H 6 5 6
""")

# Medium, 13 x 13.
TEMPLATES['Medium2.shab'] = words("""
    H 1 11 6   H 8 3 6   V 5 5 8   V 9 2 8   H 5 9 5   H 5 5 5
    V 11 1 5   V 3 9 5   V 7 5 5   V 13 3 5   V 1 7 5   H 9 7 5
    H 1 7 5   V 11 7 5   V 3 3 5   H 9 11 5   H 1 3 5   V 1 1 4
    V 13 10 4   H 1 1 8   H 6 13 8   H 1 13 4   H 10 1 4
""")

# Medium, 15 x 15.
TEMPLATES['Medium3.shab'] = words("""
    H 3 7 8   H 6 9 8   V 9 5 6   V 7 6 6   V 5 3 5   V 11 9 5
    H 11 11 5   H 1 5 5   H 7 13 6   H 4 3 6   V 1 1 5   V 15 11 5
    V 13 5 7   V 3 5 7   H 9 5 6   H 2 11 6   H 1 1 4   H 12 15 4
    V 11 1 5   V 5 11 5   H 3 15 4   H 10 1 4   V 7 1 4   V 9 12 4
    H 1 9 4   H 12 7 4   H 11 3 4   H 2 13 4
""")

# Medium, 17 x 17.
TEMPLATES['Medium4.shab'] = words("""
    H 3 5 8   H 8 13 8   V 11 11 6   V 7 2 6   V 9 3 6   V 9 10 6
    V 13 7 8   V 5 4 8   H 3 7 8   H 8 11 8   H 3 9 5   H 11 9 5
    H 3 11 4   H 12 7 4   V 15 5 7   V 3 7 7   H 5 15 5   H 9 3 5
    H 13 5 5   H 1 13 5   V 17 3 4   V 1 12 4   V 13 1 5   V 5 13 5
    H 3 17 7   H 9 1 7   V 15 13 5   V 3 1 5   V 11 1 4   V 7 14 4
    H 1 1 5   H 13 17 5   V 1 1 8   V 17 10 8   H 1 3 4   H 14 15 4
""")

# Medium, 19 x 19.
TEMPLATES['Medium5.shab'] = words("""
    H 7 7 6   H 8 13 6   V 9 3 7   V 11 11 7   V 13 9 5   V 7 7 5
    H 11 11 5   H 5 9 5   H 11 9 4   H 6 11 4   H 9 15 5   H 7 5 5
    V 5 7 4   V 15 10 4   V 11 3 5   V 9 13 5   H 9 3 6   H 6 17 6
    V 13 15 4   V 7 2 4   V 13 1 6   V 7 14 6   H 1 19 7   H 13 1 7
    V 3 15 5   V 17 1 5   V 19 1 7   V 1 13 7   H 3 15 5   H 13 5 5
    H 15 7 5   H 1 13 5   H 13 17 5   H 3 3 5   V 17 13 5   V 3 3 5
    H 1 17 4   H 16 3 4   V 17 7 4   V 3 10 4   V 5 1 5   V 15 15 5
    H 15 19 5   H 1 1 5   H 1 7 5   H 15 13 5   V 19 15 5   V 1 1 5
    H 1 11 4   H 16 9 4   H 1 5 5   H 15 15 5   V 1 7 5   V 19 9 5
""")

# Large, 35 x 35, more than 150 words.
TEMPLATES['Large.shab'] = words("""
    H 9 35 3   H 25 1 3   V 25 1 6   V 11 30 6   H 9 31 6   H 22 5 6
    V 9 29 7   V 27 1 7   H 25 3 8   H 4 33 8   H 7 29 4   H 26 7 4
    V 29 3 6   V 7 28 6   V 23 3 5   V 13 29 5   H 21 7 4   H 12 29 4
    H 3 31 5   H 29 5 5   V 21 7 4   V 15 26 4   V 31 1 6   V 5 30 6
    H 11 27 6   H 20 9 6   V 3 27 6   V 33 4 6   H 1 35 5   H 31 1 5
    V 11 21 7   V 25 9 7   H 5 21 8   H 24 15 8   H 25 13 6   H 6 23 6
    V 29 13 8   V 7 16 8   H 17 3 7   H 13 33 7   H 29 19 4   H 4 17 4
    H 23 11 6   H 8 25 6   H 29 17 5   H 3 19 5   V 27 15 5   V 9 17 5
    V 17 29 7   V 19 1 7   V 17 3 5   V 19 29 5   V 23 9 5   V 13 23 5
    H 17 5 4   H 16 31 4   V 1 31 5   V 35 1 5   V 33 11 7   V 3 19 7
    V 31 15 6   V 5 16 6   H 11 7 7   H 19 29 7   V 11 3 5   V 25 29 5
    H 23 31 6   H 8 5 6   H 15 1 5   H 17 35 5   H 31 11 4   H 2 25 4
    H 25 33 5   H 7 3 5   V 27 29 6   V 9 2 6   V 21 23 7   V 15 7 7
    H 11 11 5   H 21 25 5   V 13 11 4   V 23 22 4   H 13 13 4   H 20 23 4
    V 23 29 4   V 13 4 4   V 25 19 7   V 11 11 7   H 19 27 7   H 11 9 7
    H 13 23 5   H 19 13 5   H 27 29 4   H 6 7 4   V 7 7 6   V 29 24 6
    H 21 19 7   H 9 17 7   V 15 1 5   V 21 31 5   H 1 11 8   H 28 25 8
    V 35 25 6   V 1 6 6   V 15 17 7   V 21 13 7   H 3 9 6   H 28 27 6
    V 33 25 7   V 3 5 7   V 19 13 5   V 17 19 5   V 31 9 4   V 5 24 4
    H 1 7 4   H 32 29 4   H 13 19 7   H 17 17 7   H 15 21 6   H 16 15 6
    H 1 23 4   H 32 13 4   H 31 31 4   H 2 5 4   V 1 21 4   V 35 12 4
    H 3 27 4   H 30 9 4   V 31 23 6   V 5 8 6   H 31 23 5   H 1 13 5
    V 21 1 4   V 15 32 4   H 1 29 4   H 32 7 4   V 1 13 5   V 35 19 5
    H 1 15 4   H 32 21 4   H 9 15 4   H 24 21 4   V 13 17 4   V 23 16 4
    V 5 1 5   V 31 31 5   H 31 35 4   H 2 1 4   V 3 13 4   V 33 20 4
    V 9 23 5   V 27 9 5   V 35 7 4   V 1 26 4   H 31 33 5   H 1 3 5
    V 17 9 4   V 19 24 4   V 19 19 4   V 17 14 4   H 17 11 4   H 16 25 4
    V 7 1 4   V 29 32 4   H 25 23 4   H 8 13 4
""")


# ---- commands ---------------------------------------------------------------

def check_file(path, words=None):
    data = open(path, 'rb').read()
    name = os.path.basename(path)
    problems = []
    if write_bytes(editor_read(data)) != data:
        problems.append('the editor would not write it back byte for byte')
    cols, rows, g = read_codes(data)
    sw = slot_words(derive_slots(cols, rows, g))
    # the words shifted to the editor's top-left corner redraw the same codes
    if not placeable_in_some_order(sw):
        problems.append('its slots cannot be drawn one by one by the placement rules')
    elif write_bytes(draw(sw, name)) != data:
        problems.append('drawing its slots gives other codes')
    if words is not None and write_bytes(draw(words, name)) != data:
        problems.append('it differs from its word list')
    return problems


def stats(path):
    cols, rows, g = read_codes(open(path, 'rb').read())
    slots = derive_slots(cols, rows, g)
    shared = sum(1 for c in range(1, cols + 1) for r in range(1, rows + 1)
                 if g[c][r] == 4 or g[c][r] >= 2232)
    lens = {}
    for s in slots:
        lens[s[2]] = lens.get(s[2], 0) + 1
    cx = sum(s[4] for s in slots) / max(1, len(slots))
    return '%-14s %2d x %-2d %3d slots, %3d letter cells, crossings per slot %.2f, lengths %s' % (
        os.path.basename(path), cols, rows, len(slots),
        sum(1 for c in range(1, cols + 1) for r in range(1, rows + 1) if g[c][r]), cx,
        ' '.join('%d:%d' % kv for kv in sorted(lens.items())))


def grow(width, height, seed, tries=None, lengths=(4, 5, 5, 6, 6, 7, 7, 8), lattice=True):
    """A random template of crossing words, symmetric under a half turn: each
    try crosses a random cell of a placed word with a new word (and its mirror
    image) where the placement rules allow it. With `lattice`, words start on
    odd rows and columns only."""
    rnd = random.Random(seed)
    g = new_grid()
    words = []

    def mirror(w):
        d, c, r, n = w
        if d == 'H':
            return d, width + 1 - (c + n - 1), height + 1 - r, n
        return d, width + 1 - c, height + 1 - (r + n - 1), n

    def inside(w):
        d, c, r, n = w
        if lattice and (c % 2 == 0 or r % 2 == 0):
            return False
        last = cells_of(d, c, r, n)[-1]
        return c >= 1 and r >= 1 and last[0] <= width and last[1] <= height

    def try_add(w):
        m = mirror(w)
        if not inside(w) or not can_place(g, *w):
            return False
        add_word(g, *w)
        if m != w and not can_place(g, *m):
            g[:] = draw(words)  # take the first one back
            return False
        if m != w:
            add_word(g, *m)
        words.extend([w, m] if m != w else [w])
        return True

    while not words:
        n0 = rnd.choice(lengths)
        try_add(('H', rnd.randint(1, width - n0 + 1), rnd.randint(1, height), n0))
    for _ in range(tries or 30 * width * height):
        d0, c0, r0, n0 = rnd.choice(words)
        c, r = cells_of(d0, c0, r0, n0)[rnd.randrange(n0)]
        n = rnd.choice(lengths)
        j = rnd.randrange(n)
        try_add(('V', c, r - j, n) if d0 == 'H' else ('H', c - j, r, n))
    return ['%s %d %d %d' % w for w in words]


def main(argv):
    cmd = argv[1] if len(argv) > 1 else 'check'
    if cmd == 'write':
        for name, words in TEMPLATES.items():
            with open(os.path.join(OUT, name), 'wb') as f:
                f.write(write_bytes(draw(words, name)))
        cmd = 'check'
    if cmd == 'check':
        bad = 0
        for name in sorted(os.listdir(OUT)):
            problems = check_file(os.path.join(OUT, name), TEMPLATES.get(name))
            for p in problems:
                print('%s: %s' % (name, p))
            bad += len(problems)
        print('all templates are as the editor draws them' if not bad else '%d problems' % bad)
        return 1 if bad else 0
    if cmd == 'stats':
        for name in sorted(os.listdir(OUT)):
            print(stats(os.path.join(OUT, name)))
        return 0
    if cmd == 'grow':
        width, height, seed = map(int, argv[2:5])
        ws = grow(width, height, seed)
        print("TEMPLATES['New.shab'] = words(\"\"\"")
        for k in range(0, len(ws), 6):
            print('    ' + '   '.join(ws[k:k + 6]))
        print('\"\"\")')
        return 0
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
