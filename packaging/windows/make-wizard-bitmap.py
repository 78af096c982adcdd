#!/usr/bin/env python3
"""Makes the picture on the installer's welcome and finish pages from the program's .ico:
make-wizard-bitmap.py IN.ico OUT.bmp

The picture is the size the installer's wizard pages show without scaling (164 x 314, a
24-bit BMP, which is what they load): the icon's 128-pixel image, blended onto a light
background in the upper third. Plain Python, so that a cross-build needs nothing else."""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons"))
from png_to_argb import read_rgba  # noqa: E402

WIDTH, HEIGHT = 164, 314
ICON = 128
TOP = 64
BACKGROUND = (0xF3, 0xF6, 0xFA)


def icon_png(path, size):
    """The PNG bytes of the size x size image in the .ico at path."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1:
        sys.exit(f"make-wizard-bitmap: {path} is not an .ico file")
    for i in range(count):
        width, height, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        image = data[offset:offset + length]
        if (width or 256, height or 256) == (size, size) and image.startswith(b"\x89PNG"):
            return image
    sys.exit(f"make-wizard-bitmap: {path} has no {size}-pixel PNG image")


def main(source, target):
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        png.write(icon_png(source, ICON))
        png.flush()
        width, rgba = read_rgba(png.name)
    pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
    left = (WIDTH - width) // 2
    for y in range(width):
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x + 1) * 4]
            back = pixels[TOP + y][left + x]
            pixels[TOP + y][left + x] = tuple((c * a + k * (255 - a) + 127) // 255
                                              for c, k in zip((r, g, b), back))
    # Rows bottom-up, blue-green-red, each padded to four bytes.
    stride = (WIDTH * 3 + 3) & ~3
    body = b"".join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(stride, b"\0")
                    for row in reversed(pixels))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(target, "wb") as f:
        f.write(header + info + body)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
