#!/usr/bin/env python3
"""Draws a golden picture of the screen catalogue (tests/catalogue/golden)
as a PNG image: each cell 8 x 16 pixels, its character in GNU Unifont's
glyph (Debian's unifont package), in its colours from the console's
sixteen-colour palette, the cursor as an underline where it is shown. The
same golden file always gives the same bytes, so that the docs test can
tell a stale picture by drawing it again.

    screen_png.py GOLDEN.txt OUT.png [UNIFONT.hex]
"""
import struct
import sys
import zlib

UNIFONT = "/usr/share/unifont/unifont.hex"

# The console's palette, in the runtime's numbering.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
# The terminal's own colours: light grey on black.
OWN_FG, OWN_BG = 7, 0
CELL_W, CELL_H = 8, 16


def read_golden(path):
    """(rows, cols, chars, looks, cursor) of a golden file: chars and looks
    as lists of rows, a look (fg, bg, bold, reverse), cursor (row, col) or
    None."""
    lines = open(path, encoding="utf-8").read().split("\n")
    head = lines[0]
    size = head.split(": ", 1)[1]
    rows = int(size.split(" rows x ")[0])
    cols = int(size.split(" rows x ")[1].split(" columns")[0])
    cursor = None
    if "cursor at row " in head:
        where = head.split("cursor at row ")[1]
        cursor = (int(where.split(",")[0]), int(where.split("column ")[1]))
    chars = [list(line[1:-1]) for line in lines[1:1 + rows]]
    if lines[1 + rows] != "colours":
        raise ValueError(f"{path}: no colours after the characters")
    letters = [line[1:-1] for line in lines[2 + rows:2 + 2 * rows]]
    legend = {}
    for line in lines[2 + 2 * rows:]:
        if not line:
            continue
        pair = line[3:].split(" ", 1)[0]
        fg, bg = pair.split("/")
        legend[line[0]] = (OWN_FG if fg == "-" else int(fg), OWN_BG if bg == "-" else int(bg),
                           ", bold" in line, ", reverse" in line)
    looks = [[legend[ch] for ch in row] for row in letters]
    if any(len(r) != cols for r in chars) or any(len(r) != cols for r in looks):
        raise ValueError(f"{path}: a row is not {cols} cells")
    return rows, cols, chars, looks, cursor


def read_font(path, wanted):
    """The 8 x 16 glyphs of the characters wanted: code point -> 16 row bytes."""
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            code, bits = line.strip().split(":")
            cp = int(code, 16)
            if cp in wanted and len(bits) == 32:
                glyphs[cp] = bytes.fromhex(bits)
    missing = sorted(wanted - glyphs.keys())
    if missing:
        raise ValueError("no 8 x 16 glyph for " + ", ".join(f"U+{c:04X}" for c in missing))
    return glyphs


def draw(rows, cols, chars, looks, cursor, glyphs):
    width, height = cols * CELL_W, rows * CELL_H
    image = [bytearray(width * 3) for _ in range(height)]
    for r in range(rows):
        for c in range(cols):
            fg, bg, bold, reverse = looks[r][c]
            if bold and fg < 8:
                fg += 8  # bold shows as the bright colour, as a console shows it
            if reverse:
                fg, bg = bg, fg
            glyph = glyphs[ord(chars[r][c])]
            for y in range(CELL_H):
                bits = glyph[y]
                if cursor == (r, c) and y >= CELL_H - 2:
                    bits = 0xFF
                row = image[r * CELL_H + y]
                for x in range(CELL_W):
                    rgb = PALETTE[fg] if bits & (0x80 >> x) else PALETTE[bg]
                    at = (c * CELL_W + x) * 3
                    row[at:at + 3] = bytes(rgb)
    return width, height, image


def png(width, height, image):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + bytes(row) for row in image)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture_png(golden, font=UNIFONT):
    rows, cols, chars, looks, cursor = read_golden(golden)
    glyphs = read_font(font, {ord(ch) for row in chars for ch in row})
    return png(*draw(rows, cols, chars, looks, cursor, glyphs))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    data = picture_png(sys.argv[1], *(sys.argv[3:]))
    with open(sys.argv[2], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
