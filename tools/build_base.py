#!/usr/bin/env python3
"""Builds the word base section files data/Base/<Section>.bs from the sources
under tools/base_src/<Section>/*.tsv. Run by hand; the output is committed.

A source line is "ANSWER<TAB>question" in UTF-8; empty lines and lines that
start with '#' are skipped. Answers are upper-cased, Ё becomes Е. A line is
refused (reported, not written) when its answer is not 2..9 Cyrillic letters,
its question is empty or holds a TAB or '?', or the answer already stood in
an earlier line (the first one wins).

The section file: N, CR LF, "a<n2>\tb<n3>...\th<n9>", CR LF, CR LF, then
"ANSWER\t\tquestion" lines grouped by length, each group in ascending CP1251
byte order, CR LF between lines and none after the last.
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SECTIONS = ["General", "Scien_Tech", "Nature_Man", "History", "Art", "Ver_Port", "Child"]
ANSWER = re.compile(r"^[А-Я]{2,9}$")


def read_sources(section):
    entries = {}
    problems = []
    for path in sorted(glob.glob(os.path.join(ROOT, "tools", "base_src", section, "*.tsv"))):
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                line = raw.rstrip("\r\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                where = f"{os.path.relpath(path, ROOT)}:{n}"
                if "\t" not in line:
                    problems.append(f"{where}: no TAB")
                    continue
                answer, question = line.split("\t", 1)
                answer = answer.strip().upper().replace("Ё", "Е")
                question = " ".join(question.replace("ё", "е").replace("Ё", "Е").split())
                if not ANSWER.match(answer):
                    problems.append(f"{where}: bad answer {answer!r}")
                elif not question or "\t" in question or "?" in question:
                    problems.append(f"{where}: bad question for {answer}")
                elif answer in entries:
                    problems.append(f"{where}: duplicate {answer}")
                else:
                    try:
                        question.encode("cp1251")
                    except UnicodeEncodeError:
                        problems.append(f"{where}: question of {answer} has a character outside CP1251")
                        continue
                    entries[answer] = question
    return entries, problems


def section_bytes(entries):
    groups = {n: [] for n in range(2, 10)}
    for answer, question in entries.items():
        groups[len(answer)].append((answer.encode("cp1251"), question.encode("cp1251")))
    lines = []
    for n in range(2, 10):
        for a, q in sorted(groups[n]):
            lines.append(a + b"\t\t" + q)
    index = b"\t".join(b"%c%d" % (ord("a") + n - 2, len(groups[n])) for n in range(2, 10))
    out = str(len(lines)).encode() + b"\r\n" + index
    if lines:
        out += b"\r\n\r\n" + b"\r\n".join(lines)
    return out, {n: len(groups[n]) for n in range(2, 10)}


def main():
    wanted = sys.argv[1:] or SECTIONS
    failed = False
    for section in wanted:
        entries, problems = read_sources(section)
        for p in problems:
            print(p, file=sys.stderr)
        failed |= bool(problems)
        data, counts = section_bytes(entries)
        with open(os.path.join(ROOT, "data", "Base", section + ".bs"), "wb") as f:
            f.write(data)
        print(section, len(entries), " ".join(f"{n}:{c}" for n, c in counts.items()))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
