#!/usr/bin/env python3
"""Builds data/Help.rtf and data/Help.html from tools/help/Help.txt (UTF-8).
Run by hand after editing the text; both results are committed. The program
shows Help.html in its help window; Help.rtf is the same text for a word
processor.

The text's markup, one item per line:
    = Title             the document's title; the next line is its subtitle
    # Heading           a chapter
    ## Heading          a section of a chapter
    - text              an item of a list
    text                a paragraph (a blank line separates paragraphs)
    **words**           bold words inside any line

The RTF is plain RTF 1 with code page 1251: every character outside ASCII is
written as \\'xx (its CP1251 byte), or as \\uN? when CP1251 has no such letter.
The HTML is in code page 1251 too (&#N; where CP1251 has no such letter), with
a table of contents linking to every chapter and section.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'help', 'Help.txt')
TARGET = os.path.join(HERE, '..', 'data', 'Help.rtf')
HTML_TARGET = os.path.join(HERE, '..', 'data', 'Help.html')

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


def html_escape(text):
    out = []
    for ch in text:
        if ch == '&':
            out.append('&amp;')
        elif ch == '<':
            out.append('&lt;')
        elif ch == '>':
            out.append('&gt;')
        else:
            try:
                ch.encode('cp1251')
                out.append(ch)
            except UnicodeEncodeError:
                out.append('&#%d;' % ord(ch))
    return ''.join(out)


def html_inline(text):
    parts = re.split(r'\*\*(.+?)\*\*', text)
    return ''.join(html_escape(p) if k % 2 == 0 else '<b>' + html_escape(p) + '</b>' for k, p in enumerate(parts))


def build_html(source):
    """The same text as HTML: title, contents as links, chapters with anchors."""
    items = []  # (kind, text)
    para = []
    pending_subtitle = False

    def flush():
        if para:
            items.append(('p', ' '.join(para)))
            para.clear()

    for raw in source.split('\n'):
        line = raw.rstrip()
        if not line:
            flush()
            continue
        if pending_subtitle:
            items.append(('subtitle', line))
            pending_subtitle = False
        elif line.startswith('= '):
            flush()
            items.append(('title', line[2:]))
            pending_subtitle = True
        elif line.startswith('## '):
            flush()
            items.append(('h2', line[3:]))
        elif line.startswith('# '):
            flush()
            items.append(('h1', line[2:]))
        elif line.startswith('- '):
            flush()
            items.append(('li', line[2:]))
        else:
            para.append(line)
    flush()

    # Anchors: s1, s2, ... for chapters, s1.1, s1.2, ... for their sections.
    anchors = []
    chapter = section = 0
    for kind, text in items:
        if kind == 'h1':
            chapter += 1
            section = 0
            anchors.append('s%d' % chapter)
        elif kind == 'h2':
            section += 1
            anchors.append('s%d.%d' % (chapter, section))
        else:
            anchors.append(None)

    title = next((t for k, t in items if k == 'title'), 'Tavrimo')
    out = ['<html><head><meta http-equiv="Content-Type" content="text/html; charset=windows-1251">',
           '<title>%s</title></head>' % html_escape(title),
           '<body style="font-family: \'Times New Roman\'; font-size: 12pt;">']
    contents = ['<h2 style="font-family: Arial; color: #000080;"><a name="contents"></a>Содержание</h2>', '<ul>']
    open_sub = False
    for (kind, text), anchor in zip(items, anchors):
        if kind == 'h1':
            if open_sub:
                contents.append('</ul>')
                open_sub = False
            contents.append('<li><a href="#%s">%s</a></li>' % (anchor, html_inline(text)))
        elif kind == 'h2':
            if not open_sub:
                contents.append('<ul>')
                open_sub = True
            contents.append('<li><a href="#%s">%s</a></li>' % (anchor, html_inline(text)))
    if open_sub:
        contents.append('</ul>')
    contents.append('</ul>')

    body = []
    in_list = False
    contents_placed = False
    for (kind, text), anchor in zip(items, anchors):
        if kind != 'li' and in_list:
            body.append('</ul>')
            in_list = False
        if kind in ('h1', 'h2') and not contents_placed:
            body.extend(contents)
            contents_placed = True
        if kind == 'title':
            body.append('<h1 align="center" style="font-family: Arial; color: #800080;">%s</h1>' % html_inline(text))
        elif kind == 'subtitle':
            body.append('<p align="center" style="font-family: Arial; color: #404040;"><i>%s</i></p>'
                        % html_inline(text))
        elif kind == 'h1':
            body.append('<h2 style="font-family: Arial; color: #000080;"><a name="%s"></a>%s</h2>'
                        % (anchor, html_inline(text)))
        elif kind == 'h2':
            body.append('<h3 style="font-family: Arial; color: #000080;"><a name="%s"></a>%s</h3>'
                        % (anchor, html_inline(text)))
        elif kind == 'li':
            if not in_list:
                body.append('<ul>')
                in_list = True
            body.append('<li>%s</li>' % html_inline(text))
        else:
            body.append('<p>%s</p>' % html_inline(text))
    if in_list:
        body.append('</ul>')
    out.extend(body)
    out.append('</body></html>')
    return '\r\n'.join(out).encode('cp1251')


def main():
    with open(SOURCE, encoding='utf-8') as f:
        source = f.read()
    for target, data in ((TARGET, build(source)), (HTML_TARGET, build_html(source))):
        with open(target, 'wb') as f:
            f.write(data)
        print('%s: %d bytes' % (os.path.relpath(target), len(data)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
