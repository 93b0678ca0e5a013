#!/usr/bin/env python3
"""Draws the program's final screen, its 25 lines of text as a pipe gets them, as an SVG of
80 x 25 cells: light grey on black in a monospace font, each word at its cell, the frame's
double lines drawn as lines so that they join whatever the font. The same text gives the same bytes.

Usage: screen_svg.py SCREEN.txt OUTPUT.svg
"""
import sys
from xml.sax.saxutils import escape

COLUMNS, ROWS = 80, 25
CELL_WIDTH, CELL_HEIGHT = 10, 20
MARGIN = 12
FOREGROUND, BACKGROUND = '#aaaaaa', '#000000'
FONTS = "'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace"
# The two lines of a double line stand this far either side of the cell's middle.
GAP = 2.5

# Each frame character by the sides of its cell that its lines reach.
FRAME = {
    '═': 'left right', '║': 'up down', '╔': 'right down', '╗': 'left down',
    '╚': 'right up', '╝': 'left up',
}


def number(value):
    return f'{value:g}'


def frame_lines(row, column, sides):
    """The two lines of one frame cell, each a polyline from one side to the other."""
    left, top = MARGIN + column * CELL_WIDTH, MARGIN + row * CELL_HEIGHT
    right, bottom = left + CELL_WIDTH, top + CELL_HEIGHT
    x, y = left + CELL_WIDTH / 2, top + CELL_HEIGHT / 2
    sides = sides.split()
    if sides == ['left', 'right']:
        return [[(left, y - GAP), (right, y - GAP)], [(left, y + GAP), (right, y + GAP)]]
    if sides == ['up', 'down']:
        return [[(x - GAP, top), (x - GAP, bottom)], [(x + GAP, top), (x + GAP, bottom)]]
    # A corner: the outer line turns round the inner one.
    horizontal_end = right if 'right' in sides else left
    vertical_end = bottom if 'down' in sides else top
    toward_x = 1 if 'right' in sides else -1
    toward_y = 1 if 'down' in sides else -1
    outer = (x - toward_x * GAP, y - toward_y * GAP)
    inner = (x + toward_x * GAP, y + toward_y * GAP)
    return [[(horizontal_end, corner[1]), corner, (corner[0], vertical_end)]
            for corner in (outer, inner)]


def text_runs(line):
    """(column, text) of each word of a row: each stands at its own column, so that blanks
    need no keeping and a font of another width moves nothing."""
    runs, start = [], None
    for column, character in enumerate(line + ' '):
        if character == ' ' or character in FRAME:
            if start is not None:
                runs.append((start, line[start:column]))
            start = None
        elif start is None:
            start = column
    return runs


def svg(lines):
    width = 2 * MARGIN + COLUMNS * CELL_WIDTH
    height = 2 * MARGIN + ROWS * CELL_HEIGHT
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">',
        f'<rect width="{width}" height="{height}" rx="6" fill="{BACKGROUND}"/>',
        f'<g fill="{FOREGROUND}" font-family="{FONTS}" font-size="16">',
    ]
    for row, line in enumerate(lines):
        baseline = MARGIN + row * CELL_HEIGHT + 15
        for column, text in text_runs(line):
            out.append(f'<text x="{MARGIN + column * CELL_WIDTH}" y="{baseline}" '
                       f'textLength="{len(text) * CELL_WIDTH}" lengthAdjust="spacingAndGlyphs">'
                       f'{escape(text)}</text>')
    out.append('</g>')
    out.append(f'<g fill="none" stroke="{FOREGROUND}" stroke-width="1.5">')
    for row, line in enumerate(lines):
        for column, character in enumerate(line):
            if character in FRAME:
                for points in frame_lines(row, column, FRAME[character]):
                    path = ' '.join(f'{number(x)},{number(y)}' for x, y in points)
                    out.append(f'<polyline points="{path}"/>')
    out.append('</g>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding='utf-8') as source:
        lines = source.read().split('\n')
    if lines[-1] == '':
        lines.pop()
    if len(lines) != ROWS or any(len(line) > COLUMNS for line in lines):
        sys.exit(f'screen_svg.py: {sys.argv[1]} is not {ROWS} lines of at most {COLUMNS}')
    with open(sys.argv[2], 'w', encoding='utf-8', newline='\n') as output:
        output.write(svg(lines))


if __name__ == '__main__':
    main()
