"""Cuts the page's screen font out of DejaVu Sans Mono: the 256 glyphs of the console's
character set (read from its table in charset.cpp) and the capitals of č, š and ž, as WOFF2.

    python3 screen_font.py CHARSET_CPP FONT_TTF OUTPUT_WOFF2
"""
import re
import sys

from fontTools import subset

LITERAL = re.compile(r"U'(\\u[0-9A-Fa-f]{4}|\\\\|\\'|[^\\'])'")
ESCAPES = {"\\\\": "\\", "\\'": "'"}


def glyphs_of(source):
    table = source[source.index("kGlyphs = {"):]
    table = table[:table.index("};")]
    points = set()
    for literal in LITERAL.findall(table):
        if literal.startswith("\\u"):
            points.add(int(literal[2:], 16))
        else:
            points.add(ord(ESCAPES.get(literal, literal)))
    if len(points) < 200:
        sys.exit(f"screen_font.py: only {len(points)} glyphs found in the character set")
    return points | {ord("Č"), ord("Š"), ord("Ž")}


def main(charset, font, output):
    with open(charset, encoding="utf-8") as file:
        points = glyphs_of(file.read())
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = []
    options.hinting = False
    options.desubroutinize = True
    # The names, with the copyright (0), the licence (13) and its address (14), which go with
    # every copy of the font.
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    loaded = subset.load_font(font, options)
    # The glyphs are DejaVu's own: the font keeps its date, and the same font gives the same bytes.
    loaded.recalcTimestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(points))
    subsetter.subset(loaded)
    subset.save_font(loaded, output, options)


if __name__ == "__main__":
    main(*sys.argv[1:])
