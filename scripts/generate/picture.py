"""Paints flat pictures and writes them as PNG."""

import struct
import zlib

SAMPLES = 3


class Picture:
    """Polygons, painted over each other at a higher resolution."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(self.width * SAMPLES * 4) for _ in range(self.height * SAMPLES)]

    def fill(self, points, color):
        points = [(x * SAMPLES, y * SAMPLES) for x, y in points]
        edges = list(zip(points, points[1:] + points[:1]))
        for row in range(max(0, int(min(y for _, y in points))), min(len(self.rows), int(max(y for _, y in points)) + 1)):
            y = row + 0.5
            xs = [ax + (bx - ax) * (y - ay) / (by - ay) for (ax, ay), (bx, by) in edges if (ay <= y) != (by <= y)]
            xs.sort()
            for start, end in zip(xs[::2], xs[1::2]):
                left, right = max(0, round(start)), min(self.width * SAMPLES, round(end))
                # A span wholly off the picture paints nothing (and must not cut the row short).
                if right > left:
                    self.rows[row][left * 4:right * 4] = (bytes.fromhex(color) + b"\xff") * (right - left)

    def pixel(self, x, y):
        block = b"".join(self.rows[y * SAMPLES + i][x * SAMPLES * 4:(x + 1) * SAMPLES * 4] for i in range(SAMPLES))
        covered = sum(block[3::4]) // 255
        return bytes([sum(block[c::4]) // max(covered, 1) for c in range(3)] + [255 * covered // SAMPLES**2])

    def save(self, path):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        lines = b"".join(b"\0" + b"".join(self.pixel(x, y) for x in range(self.width)) for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(lines, 9)) + chunk(b"IEND", b""))
