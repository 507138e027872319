#!/usr/bin/env python3
"""Builds data/Help.rtf from tools/help/Help.txt (UTF-8). Run by hand after
editing the text; the RTF is committed.

The text's markup, one item per line:
    = Title             the document's title; the next line is its subtitle
    # Heading           a chapter
    ## Heading          a section of a chapter
    - text              an item of a list
    text                a paragraph (a blank line separates paragraphs)
    **words**           bold words inside any line

The RTF is plain RTF 1 with code page 1251: every character outside ASCII is
written as \\'xx (its CP1251 byte), or as \\uN? when CP1251 has no such letter.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'help', 'Help.txt')
TARGET = os.path.join(HERE, '..', 'data', 'Help.rtf')

HEADER = (r'{\rtf1\ansi\ansicpg1251\deff0\deflang1049'
          r'{\fonttbl{\f0\froman\fcharset204 Times New Roman;}{\f1\fswiss\fcharset204 Arial;}}'
          r'{\colortbl;\red0\green0\blue128;\red128\green0\blue128;\red64\green64\blue64;}'
          '\r\n')

STYLES = {
    'title': r'\pard\qc\sb240\sa60\keepn\f1\fs44\b\cf2 ',
    'subtitle': r'\pard\qc\sa360\keepn\f1\fs24\i\cf3 ',
    'h1': r'\pard\sb360\sa120\keepn\f1\fs32\b\cf1 ',
    'h2': r'\pard\sb240\sa80\keepn\f1\fs26\b\cf1 ',
    'p': r'\pard\sa120\sl276\slmult1\f0\fs24 ',
    'li': r'\pard\fi-284\li568\tx568\sa60\sl276\slmult1\f0\fs24 \'95\tab ',
}


def escape(text):
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode('cp1251')[0])
            except UnicodeEncodeError:
                code = ord(ch)
                out.append('\\u%d?' % (code - 65536 if code > 32767 else code))
    return ''.join(out)


def inline(text):
    """Text with **bold** runs, escaped."""
    parts = re.split(r'\*\*(.+?)\*\*', text)
    return ''.join(escape(p) if k % 2 == 0 else r'{\b ' + escape(p) + '}' for k, p in enumerate(parts))


def wrap(rtf, width=100):
    """Breaks long RTF lines after a blank (RTF ignores line ends, the blank stays)."""
    lines = []
    while len(rtf) > width:
        cut = rtf.rfind(' ', 0, width)
        if cut <= 0:
            break
        lines.append(rtf[:cut + 1])
        rtf = rtf[cut + 1:]
    lines.append(rtf)
    return '\r\n'.join(lines)


def paragraph(style, text):
    return wrap(STYLES[style] + inline(text) + r'\plain\par') + '\r\n'


def build(source):
    body = []
    lines = source.split('\n')
    pending_subtitle = False
    para = []

    def flush():
        if para:
            body.append(paragraph('p', ' '.join(para)))
            para.clear()

    for raw in lines:
        line = raw.rstrip()
        if not line:
            flush()
            continue
        if pending_subtitle:
            body.append(paragraph('subtitle', line))
            pending_subtitle = False
        elif line.startswith('= '):
            flush()
            body.append(paragraph('title', line[2:]))
            pending_subtitle = True
        elif line.startswith('## '):
            flush()
            body.append(paragraph('h2', line[3:]))
        elif line.startswith('# '):
            flush()
            body.append(paragraph('h1', line[2:]))
        elif line.startswith('- '):
            flush()
            body.append(paragraph('li', line[2:]))
        else:
            para.append(line)
    flush()
    return (HEADER + ''.join(body) + '}').encode('ascii')


def main():
    with open(SOURCE, encoding='utf-8') as f:
        data = build(f.read())
    with open(TARGET, 'wb') as f:
        f.write(data)
    print('%s: %d bytes' % (os.path.relpath(TARGET), len(data)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
