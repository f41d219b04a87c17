#!/usr/bin/env python3
"""Paints the gear stage's backdrop: a soft light behind the figure that falls off into the menus' own dark blue at the edges of the stage's picture."""

import math
import struct
import zlib

from lowpoly import CONTENT

WIDTH, HEIGHT = 256, 128
CENTRE = (0.5, 0.42)
LIGHT = (0x3a, 0x4a, 0x5e)
DARK = (0x0d, 0x12, 0x19)


def colour(x, y):
    dx = (x + 0.5) / WIDTH - CENTRE[0]
    dy = ((y + 0.5) / HEIGHT - CENTRE[1]) * HEIGHT / WIDTH * 1.6
    t = min(1.0, math.hypot(dx, dy) / 0.3)
    t = t * t * (3 - 2 * t)
    return bytes(round(a + (b - a) * t) for a, b in zip(LIGHT, DARK)) + b"\xff"


def main():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    lines = b"".join(b"\0" + b"".join(colour(x, y) for x in range(WIDTH)) for y in range(HEIGHT))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    path = CONTENT / "resources" / "gear" / "StageBackdrop.png"
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(lines, 9)) +
                     chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
