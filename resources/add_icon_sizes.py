#!/usr/bin/env python3
"""Writes an icon file with the images of a given .ico followed by PNG images
(Windows Vista and later read PNG-compressed icon images), so that a 150 % or
200 % screen gets a drawn size instead of a stretched 32 x 32 one.
Usage: add_icon_sizes.py INPUT.ico OUTPUT.ico IMAGE.png..."""
import struct
import sys


def png_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit('not a PNG image')
    return struct.unpack('>II', data[16:24])


def main():
    source, output, pngs = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(source, 'rb') as f:
        ico = f.read()
    reserved, kind, count = struct.unpack('<HHH', ico[:6])
    if reserved != 0 or kind != 1:
        sys.exit(source + ': not an icon file')
    entries = []
    for k in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack('<BBBBHHII', ico[6 + 16 * k:22 + 16 * k])
        entries.append(((w, h, colours, planes, bits), ico[offset:offset + size]))
    for name in pngs:
        with open(name, 'rb') as f:
            data = f.read()
        w, h = png_size(data)
        entries.append(((w % 256, h % 256, 0, 1, 32), data))
    offset = 6 + 16 * len(entries)
    header = struct.pack('<HHH', 0, 1, len(entries))
    directory = b''
    for (w, h, colours, planes, bits), data in entries:
        directory += struct.pack('<BBBBHHII', w, h, colours, 0, planes, bits, len(data), offset)
        offset += len(data)
    with open(output, 'wb') as f:
        f.write(header + directory + b''.join(data for _, data in entries))


if __name__ == '__main__':
    main()
