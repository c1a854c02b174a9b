#!/usr/bin/env python3
# check-texts.py CLI_FOLDER
# Every text the command line prints goes through the catalogue (UiText::tr), so that it follows
# the user's language: this fails on a string literal in its sources, outside UiText::tr, that
# reads as words (two words of letters in a row), naming the file and line. Comments, a
# static_assert's message (for the compiler), option names and formats such as
# "yyyy-MM-dd hh:mm:ss" do not count.
import re
import sys
from pathlib import Path

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
WORDS = re.compile(r"[A-Za-z]{2,}[,:;.!?']? [A-Za-z]{2,}")
# Date and time formats: their letters are Qt's placeholders.
FORMAT = re.compile(r"^[yMdhHms:\- ']+$")


def without_comments(text):
    # Comments out, strings kept (a "//" inside a string is no comment); lines kept in place.
    out = []
    i = 0
    while i < len(text):
        if text.startswith('//', i):
            while i < len(text) and text[i] != '\n':
                i += 1
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = len(text) if end < 0 else end + 2
            out.append('\n' * text.count('\n', i, end))
            i = end
        elif text[i] in '"\'':
            quote = text[i]
            j = i + 1
            while j < len(text) and text[j] != quote:
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def translated_spans(text):
    # The argument lists of UiText::tr(...) and static_assert(...), up to their closing parenthesis.
    spans = []
    for m in re.finditer(r'\b(?:UiText::tr|static_assert)\(', text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            if text[i] == '"':
                i = LITERAL.match(text, i).end()
                continue
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        spans.append((m.start(), i))
    return spans


def untranslated(path):
    text = without_comments(path.read_text(encoding='utf-8'))
    spans = translated_spans(text)
    for m in LITERAL.finditer(text):
        if any(start <= m.start() < end for start, end in spans):
            continue
        literal = m.group(1)
        if WORDS.search(literal) and not FORMAT.match(literal):
            yield text.count('\n', 0, m.start()) + 1, literal


def main():
    found = [(path, line, literal) for path in sorted(Path(sys.argv[1]).glob('*.[ch]*'))
             for line, literal in untranslated(path)]
    for path, line, literal in found:
        print('%s:%d: a text outside UiText::tr: "%s"' % (path, line, literal))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
