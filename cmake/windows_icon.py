#!/usr/bin/env python3
"""Draws the page's icon, an SVG of filled and stroked rectangles and polylines, into a Windows
icon file of several sizes: 16 to 48 pixels as 32-bit bitmaps, 256 as PNG, as Windows keeps
them. Only the SVG that the icon uses is understood, and anything else fails the build, so that
a changed icon cannot come out drawn wrong.

Usage: windows_icon.py ICON.svg OUTPUT.ico
"""
import math
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SIZES = (16, 24, 32, 48, 256)
SVG = '{http://www.w3.org/2000/svg}'


class Unsupported(Exception):
    pass


def box_distance(x, y, half_width, half_height):
    """Signed distance from a point to an axis-aligned box centred at the origin."""
    dx, dy = abs(x) - half_width, abs(y) - half_height
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0)


class RoundedRectangle:
    def __init__(self, x, y, width, height, radius):
        self.cx, self.cy = x + width / 2, y + height / 2
        self.hw, self.hh = width / 2 - radius, height / 2 - radius
        self.radius = radius

    def distance(self, x, y):
        return box_distance(x - self.cx, y - self.cy, self.hw, self.hh) - self.radius


class RectangleOutline:
    """A rectangle's stroke with mitred (square) corners."""

    def __init__(self, x, y, width, height, stroke_width):
        self.cx, self.cy = x + width / 2, y + height / 2
        self.hw, self.hh = width / 2, height / 2
        self.half = stroke_width / 2

    def distance(self, x, y):
        x, y = x - self.cx, y - self.cy
        outer = box_distance(x, y, self.hw + self.half, self.hh + self.half)
        inner = box_distance(x, y, self.hw - self.half, self.hh - self.half)
        return max(outer, -inner)


class PolylineStroke:
    """A polyline's stroke with round joins and butt ends."""

    def __init__(self, points, stroke_width):
        self.points = points
        self.half = stroke_width / 2

    def distance(self, x, y):
        best = math.inf
        for (ax, ay), (bx, by) in zip(self.points, self.points[1:]):
            length = math.hypot(bx - ax, by - ay)
            ux, uy = (bx - ax) / length, (by - ay) / length
            along = (x - ax) * ux + (y - ay) * uy - length / 2
            across = -(x - ax) * uy + (y - ay) * ux
            best = min(best, box_distance(along, across, length / 2, self.half))
        for px, py in self.points[1:-1]:
            best = min(best, math.hypot(x - px, y - py) - self.half)
        return best


def colour(text):
    match = re.fullmatch(r'#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})', text or '')
    if not match:
        raise Unsupported(f'the colour {text!r}')
    digits = match.group(1)
    if len(digits) == 3:
        digits = ''.join(digit * 2 for digit in digits)
    return tuple(int(digits[i:i + 2], 16) for i in (0, 2, 4))


def number(element, name, default=None):
    value = element.get(name)
    if value is None:
        if default is None:
            raise Unsupported(f'{element.tag} without {name}')
        return default
    return float(value)


def polyline(path):
    """The points of a path of moves and straight lines only, one subpath."""
    tokens = re.findall(r'[MLHVmlhv]|-?[0-9.]+', path)
    points, command, at = [], None, (0.0, 0.0)
    while tokens:
        if tokens[0].isalpha():
            command = tokens.pop(0)
            if command in 'Mm' and points:
                raise Unsupported('a path of more than one subpath')
            continue
        relative = command.islower()
        if command in 'MmLl':
            x, y = float(tokens.pop(0)), float(tokens.pop(0))
            at = (at[0] + x, at[1] + y) if relative else (x, y)
        elif command in 'Hh':
            x = float(tokens.pop(0))
            at = (at[0] + x if relative else x, at[1])
        elif command in 'Vv':
            y = float(tokens.pop(0))
            at = (at[0], at[1] + y if relative else y)
        else:
            raise Unsupported(f'the path {path!r}')
        points.append(at)
    return points


def shapes(svg_text):
    """The icon's shapes in drawing order, each with its colour, and the side of its square."""
    root = ElementTree.fromstring(svg_text)
    left, top, width, height = (float(v) for v in root.get('viewBox').split())
    if (left, top) != (0, 0) or width != height:
        raise Unsupported('a viewBox that is not a square from the origin')
    drawn = []

    def visit(element, inherited):
        style = dict(inherited)
        for name in ('fill', 'stroke', 'stroke-width', 'stroke-linejoin'):
            if element.get(name) is not None:
                style[name] = element.get(name)
        tag = element.tag.removeprefix(SVG)
        if tag in ('svg', 'g'):
            for child in element:
                visit(child, style)
            return
        stroke_width = float(style.get('stroke-width', 1))
        fill, stroke = style.get('fill', '#000'), style.get('stroke', 'none')
        if tag == 'rect':
            x, y = number(element, 'x', 0.0), number(element, 'y', 0.0)
            w, h = number(element, 'width'), number(element, 'height')
            radius = number(element, 'rx', 0.0)
            if fill != 'none':
                drawn.append((RoundedRectangle(x, y, w, h, radius), colour(fill)))
            if stroke != 'none':
                if radius:
                    raise Unsupported('a stroked rectangle with round corners')
                drawn.append((RectangleOutline(x, y, w, h, stroke_width), colour(stroke)))
        elif tag == 'path':
            if fill != 'none' or style.get('stroke-linejoin') != 'round':
                raise Unsupported('a path that is filled or not joined round')
            drawn.append((PolylineStroke(polyline(element.get('d')), stroke_width),
                          colour(stroke)))
        else:
            raise Unsupported(f'the element {tag}')

    visit(root, {})
    return drawn, width


def render(drawn, side, size):
    """Rows of RGBA pixels, each shape's edge smoothed over one pixel."""
    scale = size / side
    rows = []
    for row in range(size):
        pixels = []
        for column in range(size):
            x, y = (column + 0.5) / scale, (row + 0.5) / scale
            red = green = blue = alpha = 0.0
            for shape, (r, g, b) in drawn:
                cover = min(max(0.5 - shape.distance(x, y) * scale, 0.0), 1.0)
                if cover == 0.0:
                    continue
                under = alpha * (1 - cover)
                alpha = cover + under
                red = (r * cover + red * under) / alpha
                green = (g * cover + green * under) / alpha
                blue = (b * cover + blue * under) / alpha
            pixels.append(tuple(round(v) for v in (red, green, blue, alpha * 255)))
        rows.append(pixels)
    return rows


def bitmap(rows):
    """An icon image as Windows' 32-bit DIB: the header, the pixels bottom-up as BGRA, and an
    empty AND mask (the alpha decides)."""
    size = len(rows)
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                         size * size * 4 + mask_row * size, 0, 0, 0, 0)
    pixels = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    return header + pixels + bytes(mask_row * size)


def png(rows):
    size = len(rows)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data)))

    raw = b''.join(b'\0' + bytes(v for pixel in row for v in pixel) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon(drawn, side):
    images = [png(rows) if size == 256 else bitmap(rows)
              for size, rows in ((size, render(drawn, side, size)) for size in SIZES)]
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for size, image in zip(SIZES, images):
        directory += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    return directory + b''.join(images)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: windows_icon.py ICON.svg OUTPUT.ico')
    with open(sys.argv[1], encoding='utf-8') as source:
        try:
            drawn, side = shapes(source.read())
        except Unsupported as unsupported:
            sys.exit(f'windows_icon.py: {sys.argv[1]}: cannot draw {unsupported}')
    with open(sys.argv[2], 'wb') as output:
        output.write(icon(drawn, side))


if __name__ == '__main__':
    main()
