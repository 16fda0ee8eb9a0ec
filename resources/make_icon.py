#!/usr/bin/env python3
"""Writes main.ico, the installer's own icon: a package with an arrow going
into it, drawn here pixel by pixel. Three 32x32 images: monochrome for old
displays, and two of 16 colours (the full picture and a quieter one for
greyed-out use). Usage: make_icon.py OUTPUT"""
import struct
import sys

SIZE = 32

# The standard 16-colour palette, as (red, green, blue).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_YELLOW, GREY, LIGHT_GREY, GREEN, YELLOW, WHITE, DARK_GREEN = 0, 3, 8, 7, 10, 11, 15, 2
CLEAR = None


def picture():
    """Rows top to bottom of palette indexes, CLEAR where transparent."""
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    # The box: front face, a lighter lid, black outline.
    for y in range(15, 30):
        for x in range(4, 28):
            px[y][x] = DARK_YELLOW
    for y in range(12, 15):
        for x in range(4 + (15 - y), 28 - (15 - y)):
            px[y][x] = YELLOW
    for x in range(4, 28):
        px[15][x] = BLACK
        px[29][x] = BLACK
    for y in range(15, 30):
        px[y][4] = BLACK
        px[y][27] = BLACK
    for y in range(12, 15):
        px[y][4 + (15 - y)] = BLACK
        px[y][27 - (15 - y)] = BLACK
    for x in range(7, 25):
        px[12][x] = BLACK
    # The tape across the front.
    for y in range(16, 29):
        px[y][15] = LIGHT_GREY
        px[y][16] = LIGHT_GREY
    # The arrow going in: shaft and head.
    for y in range(1, 10):
        for x in range(13, 19):
            px[y][x] = GREEN
    for row, y in enumerate(range(10, 18)):
        for x in range(8 + row, 24 - row):
            px[y][x] = GREEN
        px[y][8 + row] = DARK_GREEN
        px[y][23 - row] = DARK_GREEN
    for y in range(1, 10):
        px[y][12] = DARK_GREEN
        px[y][19] = DARK_GREEN
    for x in range(12, 20):
        px[0][x] = DARK_GREEN
    return px


def quiet(index):
    """The same picture in greys: colour kept only as brightness."""
    if index is CLEAR:
        return CLEAR
    r, g, b = VGA[index]
    level = (r * 3 + g * 6 + b) // 10
    return min((GREY, LIGHT_GREY, WHITE, BLACK), key=lambda c: abs(VGA[c][0] - level))


def row_bytes(bits, values):
    """One bitmap row packed at bits per pixel, padded to 4 bytes."""
    out, acc, n = bytearray(), 0, 0
    for v in values:
        acc = (acc << bits) | v
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def image(px, bits, palette, to_index):
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    rows = list(reversed(px))  # bitmaps store the bottom row first
    xor = b''.join(row_bytes(bits, [0 if v is CLEAR else to_index(v) for v in row]) for row in rows)
    mask = b''.join(row_bytes(1, [1 if v is CLEAR else 0 for v in row]) for row in rows)
    return header + colours + xor + mask


def mono_index(index):
    """Outline, arrow and tape black, the box white."""
    return 0 if index in (BLACK, DARK_GREEN, GREEN, LIGHT_GREY) else 1


def main():
    px = picture()
    images = [
        (2, image(px, 1, [(0, 0, 0), (255, 255, 255)], mono_index), 1),
        (16, image(px, 4, VGA, lambda v: v), 4),
        (16, image([[quiet(v) for v in row] for row in px], 4, VGA, lambda v: v), 4),
    ]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for colours, data, bits in images:
        out += struct.pack('<BBBBHHII', SIZE, SIZE, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data, _ in images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
