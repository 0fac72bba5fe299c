#!/usr/bin/env python3
"""Draws the 62 Latin-1 letters of the graphics modes' fonts, each beside the letter it is
built on, from the glyph tables themselves (src/machine/fonts/font_8x8.cpp and
glyphs_9x14.inc), as a PNG: four lines a font, the 8x8 font of mode 2 on top (its pixels twice as tall,
as the 640x200 picture shows them), the 9x14 font of mode 3 below.

Usage: tools/fonts/letter_sheet.py OUT.png   (docs/map-pack-letters.png)
"""
import re
import struct
import sys
import unicodedata
import zlib
from pathlib import Path

FONTS = Path(__file__).resolve().parents[2] / "src/machine/fonts"
LETTERS = "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞß" + "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"


def glyphs(path):
    """Byte -> rows of '#' and '.', from every {BYTE, {"row", ...}} entry of a table."""
    text = path.read_text(encoding="utf-8")
    table = {}
    for match in re.finditer(r"\{\s*(0x[0-9A-Fa-f]+|'(?:\\.|[^'])')\s*,\s*(?://[^\n]*)?\s*\{((?:\s*\"[.#]+\",?(?:\s*//[^\n]*)?)+)\s*\}\s*\}", text):
        key = match.group(1)
        byte = int(key, 16) if key.startswith("0x") else ord(key[1:-1].encode().decode("unicode_escape"))
        table[byte] = re.findall(r"\"([.#]+)\"", match.group(2))
    return table


def base_of(letter):
    decomposed = unicodedata.normalize("NFD", letter)
    return decomposed[0] if len(decomposed) > 1 and decomposed[0].isascii() else None


def sheet(fonts, scale=4, gap=2):
    """Rows of pixels (0 dark, 1 lit, 2 background): each font a band of four lines of
    16 letters, each letter drawn after the letter it is built on."""
    bands = []
    for table, yscale in fonts:
        for line in (LETTERS[i:i + 16] for i in range(0, len(LETTERS), 16)):
            cells = []
            for letter in line:
                base = base_of(letter)
                pair = [table.get(ord(base), None) if base else None, table[letter.encode("cp850")[0]]]
                cells.append(pair)
            height = len(cells[0][1]) * yscale * scale
            width = len(cells[0][1][0]) * scale
            rows = [[2] * 0 for _ in range(height)]
            for base, glyph in cells:
                for y in range(height):
                    gy = y // (yscale * scale)
                    for g in (base, glyph):
                        row = g[gy] if g else "." * len(glyph[0])
                        rows[y] += [1 if row[x // scale] == "#" else 0 for x in range(width)]
                        rows[y] += [0] * 1
                    rows[y] += [2] * (gap * scale)
            bands.append(rows)
    widest = max(len(band[0]) for band in bands)
    out = []
    for band in bands:
        for row in band:
            out.append(row + [2] * (widest - len(row)))
        out += [[2] * widest for _ in range(gap * scale)]
    return out


def write_png(path, pixels):
    colours = {0: (0, 0, 0), 1: (255, 255, 255), 2: (96, 96, 96)}
    raw = b"".join(b"\0" + bytes(c for p in row for c in colours[p]) for row in pixels)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    fonts = [(glyphs(FONTS / "font_8x8.cpp"), 2), (glyphs(FONTS / "glyphs_9x14.inc"), 1)]
    write_png(sys.argv[1], sheet(fonts))


if __name__ == "__main__":
    main()
