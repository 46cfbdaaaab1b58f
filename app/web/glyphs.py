#!/usr/bin/env python3
"""Writes every character the game can draw to one file, for the font subsetter: printable ASCII
and whatever else appears in the given source and data files (the game's text lives there)."""
import sys

out, *sources = sys.argv[1:]
chars = {chr(c) for c in range(0x20, 0x7F)}
for path in sources:
    with open(path, encoding="utf-8") as f:
        chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
with open(out, "w", encoding="utf-8") as f:
    f.write("".join(sorted(chars)))
