"""Shapes for weapons, and pictures of them. Lengths are metres; Z runs along the barrel and outlines are (z, y)."""

import math
import struct
import zlib

from lowpoly import Mesh, add, dot, euler, rotate, scale, sub, unit


def _turn(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])


def _anticlockwise(outline):
    area = sum(_turn((0, 0), a, b) for a, b in zip(outline, outline[1:] + outline[:1]))
    return outline if area > 0 else outline[::-1]


def _triangles(outline):
    """Cuts ears off an anticlockwise outline, which may be concave."""
    left = list(outline)
    while len(left) > 3:
        for i in range(len(left)):
            a, b, c = left[i - 2], left[i - 1], left[i]
            covers = (min(_turn(a, b, p), _turn(b, c, p), _turn(c, a, p)) > 0 for p in left if p not in (a, b, c))
            if _turn(a, b, c) > 0 and not any(covers):
                break
        yield a, b, c
        left.remove(b)
    yield left


def _normal(a, b):
    """Of an anticlockwise outline's edge, outwards."""
    length = math.dist(a, b)
    return (b[1] - a[1]) / length, (a[0] - b[0]) / length


def rounded(outline, passes=1, cut=0.012):
    """The outline with its corners cut, by at most `cut`."""
    for _ in range(passes):
        points = []
        for a, b in zip(outline, outline[1:] + outline[:1]):
            share = min(0.27, cut / math.dist(a, b))
            points += [add(a, scale(sub(b, a), share)), add(b, scale(sub(a, b), share))]
        outline, cut = points, cut / 2.5
    return outline


class Piece(Mesh):
    """A mesh made of bevelled slabs and turned tubes."""

    def slab(self, outline, width, colour, bevel=0.003, x=0.0):
        outline = _anticlockwise(list(outline))
        edges = list(zip(outline, outline[1:] + outline[:1]))
        normals = [_normal(a, b) for a, b in edges]
        inner = []
        for point, before, after in zip(outline, normals[-1:] + normals, normals):
            inner.append(sub(point, scale(add(before, after), bevel / max(0.6, 1 + dot(before, after)))))
        half, shoulder = width / 2, max(width / 2 - bevel, 0)

        def at(offset, point):
            return (x + offset, point[1], point[0])

        for i, ((a, b), (nz, ny)) in enumerate(zip(edges, normals)):
            self.polygon([at(-shoulder, a), at(shoulder, a), at(shoulder, b), at(-shoulder, b)], (0, ny, nz), colour)
            for side in (-1, 1):
                following = inner[(i + 1) % len(inner)]
                rim = [at(side * shoulder, a), at(side * shoulder, b), at(side * half, following), at(side * half, inner[i])]
                self.polygon(rim, (side, ny, nz), colour)
        for triangle in _triangles(inner):
            for side in (-1, 1):
                self.polygon([at(side * half, p) for p in triangle], (side, 0, 0), colour, normals=[(side, 0, 0)] * 3)

    def block(self, z0, z1, y0, y1, width, colour, bevel=0.002, x=0.0):
        self.slab([(z0, y0), (z1, y0), (z1, y1), (z0, y1)], width, colour, bevel, x)

    def mark(self, z0, z1, y0, y1, width, colour, slant=0.0):
        """A flat patch on both flanks of something that wide: a vent, a port, a stripe."""
        for side in (-1, 1):
            x = side * (width / 2 + 0.0004)
            self.polygon([(x, y0, z0), (x, y0, z1), (x, y1, z1 + slant), (x, y1, z0 + slant)], (side, 0, 0), colour)

    def tube(self, centre, profile, colour, angles=(0, 0, 0), sides=14):
        """Turns (z, radius) pairs about Z and caps the ends. A pair's third item colours the stretch up to it."""
        turn = euler(angles)
        around = [(math.sin(2 * math.pi * i / sides), math.cos(2 * math.pi * i / sides)) for i in range(sides)]

        def ring(z, radius):
            return [add(centre, rotate(turn, (x * radius, y * radius, z))) for x, y in around]

        for (z0, r0, *_), (z1, r1, *paint) in zip(profile, profile[1:]):
            near, far = ring(z0, r0), ring(z1, r1)
            normals = [rotate(turn, unit((x * (z1 - z0), y * (z1 - z0), r0 - r1))) for x, y in around]
            for i in range(sides):
                corners = [near[i - 1], near[i], far[i], far[i - 1]]
                smooth = [normals[i - 1], normals[i], normals[i], normals[i - 1]]
                self.polygon(corners, normals[i], paint[0] if paint else colour, normals=smooth)
        for (z, radius, *paint), facing in ((profile[0], -1), (profile[-1], 1)):
            self.polygon(ring(z, radius), rotate(turn, (0, 0, facing)), paint[0] if paint else colour)

    def pin(self, z, y, width, radius, colour):
        self.tube((0, y, z), [(-width / 2, radius), (width / 2, radius)], colour, (0, 90, 0), sides=8)

    def rail(self, z0, z1, y, colour):
        """Its top is at `y`."""
        self.box((0, y - 0.006, (z0 + z1) / 2), (0.017, 0.006, z1 - z0), colour)
        teeth = int((z1 - z0) / 0.016)
        for i in range(teeth):
            self.box((0, y - 0.002, z0 + (i + 0.5) * (z1 - z0) / teeth), (0.021, 0.004, 0.009), colour)


def _lit(colour, normal):
    key = max(dot(normal, unit((-0.35, 0.7, -0.6))), 0)
    shine = max(dot(normal, unit((-0.2, 0.5, -0.85))), 0) ** 24
    return [min(1, channel * (0.72 + 0.22 * normal[1] + 0.75 * key) + 0.16 * shine) for channel in colour]


def picture(placed, angles, width, height):
    """PNG bytes of (mesh, position) pairs, turned by `angles`, seen along Z and fitted to the frame."""
    samples = 3
    columns, rows = width * samples, height * samples
    turn = euler(angles)
    triangles = []
    for mesh, position in placed:
        vertices = [(rotate(turn, add(p, position)), _lit(c, rotate(turn, n))) for p, n, c, _ in mesh.vertices]
        triangles += [[vertices[i] for i in mesh.indices[at : at + 3]] for at in range(0, len(mesh.indices), 3)]
    xs, ys, _ = zip(*(point for triangle in triangles for point, _ in triangle))
    zoom = 0.96 * min(columns / (max(xs) - min(xs)), rows / (max(ys) - min(ys)))
    middle = ((max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2)

    nearest = {}
    for triangle in triangles:
        corners = [((x - middle[0]) * zoom + columns / 2, (middle[1] - y) * zoom + rows / 2) for (x, y, _), _ in triangle]
        values = [(point[2], *colour) for point, colour in triangle]
        for place, value in _cover(corners, values):
            if place not in nearest or value[0] < nearest[place][0]:
                nearest[place] = value

    pixels = {}
    for (x, y), value in nearest.items():
        pixels.setdefault((x // samples, y // samples), []).append(value[1:])
    lines = bytearray()
    for y in range(height):
        lines.append(0)
        for x in range(width):
            hits = pixels.get((x, y), [])
            channels = [sum(channel) / len(hits) for channel in zip(*hits)] or (0, 0, 0)
            lines += bytes(max(0, round(255 * value)) for value in (*channels, len(hits) / samples**2))
    return _png(width, height, lines)


def _cover(corners, values):
    """The samples inside a triangle, each with the corners' values blended."""
    a, b, c = corners
    area = _turn(a, b, c)
    if abs(area) < 1e-6:
        return
    for y in range(math.ceil(min(a[1], b[1], c[1])), math.ceil(max(a[1], b[1], c[1]))):
        edges = ((p, q) for p, q in ((a, b), (b, c), (c, a)) if (p[1] <= y) != (q[1] <= y))
        crossings = [p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]) for p, q in edges]
        for x in range(math.ceil(min(crossings)), math.ceil(max(crossings))):
            u, v = _turn(b, c, (x, y)) / area, _turn(c, a, (x, y)) / area
            yield (x, y), [u * p + v * q + (1 - u - v) * r for p, q, r in zip(*values)]


def _png(width, height, lines):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(lines, 9)) + chunk(b"IEND", b"")
