#!/usr/bin/env python3
"""Reads the version block and the icon back out of the built Windows program, natively, from
the PE file's resources, and checks them against the project: the version of project(), the
copyright line of LICENSE, and the images of the icon that the build drew from the page's.

Usage: exe_resources_test.py PROGRAM.exe ICON.ico VERSION LICENSE
"""
import struct
import sys
import zlib

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


class Fault(Exception):
    pass


def resources(image):
    """{(type, id): data} of the PE image's resource tree, first language of each."""
    (pe,) = struct.unpack_from('<I', image, 0x3C)
    if image[pe:pe + 4] != b'PE\0\0':
        raise Fault('not a PE file')
    sections, optional_size = struct.unpack_from('<H12xH', image, pe + 6)
    optional = pe + 24
    (magic,) = struct.unpack_from('<H', image, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    root_rva, _ = struct.unpack_from('<II', image, directories + 2 * 8)
    if root_rva == 0:
        raise Fault('no resources at all')
    table = optional + optional_size
    spans = [struct.unpack_from('<8xIIII', image, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise Fault(f'the address {rva:#x} is in no section')

    root = offset(root_rva)

    def entries(directory):
        named, numbered = struct.unpack_from('<12xHH', image, directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from('<II', image, directory + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, kind_target in entries(root):
        for number, number_target in entries(root + (kind_target & 0x7FFFFFFF)):
            _, leaf = next(entries(root + (number_target & 0x7FFFFFFF)))
            rva, size = struct.unpack_from('<II', image, root + leaf)
            found[(kind, number)] = image[offset(rva):offset(rva) + size]
    return found


def version_node(data, at=0):
    """One node of a version block: its key, its value and its children."""
    length, value_length, kind = struct.unpack_from('<HHH', data, at)
    end_of_key = data.index(b'\0\0', at + 6)
    while (end_of_key - at) % 2:
        end_of_key = data.index(b'\0\0', end_of_key + 1)
    key = data[at + 6:end_of_key].decode('utf-16-le')
    value_at = (end_of_key + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    children, child = [], (value_at + value_size + 3) & ~3
    while child < at + length:
        node = version_node(data, child)
        children.append(node)
        child = (child + node['length'] + 3) & ~3
    return {'key': key, 'value': value, 'children': children, 'length': length}


def check_version(block, version, copyright_line):
    root = version_node(block)
    if root['key'] != 'VS_VERSION_INFO':
        raise Fault(f'the version block is {root["key"]!r}')
    fixed = struct.unpack_from('<13I', root['value'])
    numbers = [int(part) for part in version.split('.')] + [0] * 4
    packed = ((numbers[0] << 16 | numbers[1]), (numbers[2] << 16 | numbers[3]))
    if fixed[0] != 0xFEEF04BD or fixed[2:4] != packed or fixed[4:6] != packed:
        raise Fault(f'the fixed file and product versions are not {version}')
    strings = {}
    for info in root['children']:
        if info['key'] == 'StringFileInfo':
            for table in info['children']:
                for entry in table['children']:
                    strings[entry['key']] = entry['value'].decode('utf-16-le').rstrip('\0')
    expected = {
        'ProductName': 'Zemparoline',
        'ProductVersion': version,
        'FileVersion': version,
        'FileDescription': 'Zemparoline, a solver for the numbers game',
        'LegalCopyright': copyright_line,
        'OriginalFilename': 'zemparoline.exe',
        'InternalName': 'zemparoline',
    }
    for key, value in expected.items():
        if strings.get(key) != value:
            raise Fault(f'{key} is {strings.get(key)!r}, not {value!r}')


def icon_images(icon_file):
    """{size: image bytes} of an .ico file."""
    _, _, count = struct.unpack_from('<HHH', icon_file, 0)
    images = {}
    for i in range(count):
        width, size, at = struct.unpack_from('<B7xII', icon_file, 6 + 16 * i)
        images[width or 256] = icon_file[at:at + size]
    return images


def check_icon(found, icon_file):
    groups = [data for (kind, _), data in found.items() if kind == RT_GROUP_ICON]
    if len(groups) != 1:
        raise Fault(f'{len(groups)} icon groups')
    _, _, count = struct.unpack_from('<HHH', groups[0], 0)
    in_program = {}
    for i in range(count):
        width, number = struct.unpack_from('<B11xH', groups[0], 6 + 14 * i)
        in_program[width or 256] = found.get((RT_ICON, number))
    drawn = icon_images(icon_file)
    if in_program != drawn:
        raise Fault(f'the icons {sorted(in_program)} are not the drawn {sorted(drawn)}')
    if not {16, 32, 48, 256} <= drawn.keys():
        raise Fault(f'the icon has only the sizes {sorted(drawn)}')


def png_pixels(png):
    """The RGBA rows of a PNG of filter type 0 throughout, as the icon script writes it."""
    at, data, width = 8, b'', 0
    while at < len(png):
        (length,) = struct.unpack_from('>I', png, at)
        kind, body = png[at + 4:at + 8], png[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour_type = struct.unpack_from('>IIBB', body)
            if (depth, colour_type) != (8, 6):
                raise Fault('the large icon is not 8-bit RGBA')
        elif kind == b'IDAT':
            data += body
        at += 12 + length
    raw = zlib.decompress(data)
    stride = 1 + 4 * width
    rows = [raw[i * stride:(i + 1) * stride] for i in range(len(raw) // stride)]
    if any(row[0] != 0 for row in rows):
        raise Fault('the large icon has filtered rows')
    return [[tuple(row[1 + 4 * x:5 + 4 * x]) for x in range(width)] for row in rows]


def check_design(icon_file):
    """The large image shows the page's icon: the places of its parts, at 4 pixels a unit of
    its 64-unit square."""
    pixels = png_pixels(icon_images(icon_file)[256])
    places = [
        ('a rounded corner', (1, 1), (0, 0, 0, 0)),
        ('the black ground', (128, 16), (0, 0, 0, 255)),
        ('the outer frame', (128, 32), (170, 170, 170, 255)),
        ('between the frames', (128, 42), (0, 0, 0, 255)),
        ('the inner frame', (128, 52), (170, 170, 170, 255)),
        ('the top of the Z', (88, 128), (255, 255, 255, 255)),
        ('the middle of the Z', (128, 128), (255, 255, 255, 255)),
        ('beside the Z', (128, 100), (0, 0, 0, 255)),
    ]
    for what, (row, column), expected in places:
        if pixels[row][column] != expected:
            raise Fault(f'{what} at {row},{column} is {pixels[row][column]}, not {expected}')


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    program, icon_path, version, licence = sys.argv[1:]
    with open(program, 'rb') as file:
        image = file.read()
    with open(icon_path, 'rb') as file:
        icon_file = file.read()
    with open(licence, encoding='utf-8') as file:
        copyright_line = next(line.strip() for line in file if line.startswith('Copyright '))
    try:
        found = resources(image)
        if (RT_VERSION, 1) not in found:
            raise Fault('no version block')
        check_version(found[(RT_VERSION, 1)], version, copyright_line)
        check_icon(found, icon_file)
        check_design(icon_file)
    except Fault as fault:
        sys.exit(f'exe_resources_test: {program}: {fault}')
    print(f'exe_resources_test: version {version}, {copyright_line!r} and the icon are there')


if __name__ == '__main__':
    main()
