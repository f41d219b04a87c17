"""Builds small vertex-coloured meshes and writes them as binary glTF.

Everything is given in the game's space (X right, Y up, Z forward) and mirrored in X on the way out.
"""

import json
import math
import struct
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[2] / "content"


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, factor):
    return tuple(x * factor for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1 / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def mean(points):
    return scale(tuple(map(sum, zip(*points))), 1 / len(points))


def compose(a, b):
    """The product of two (x, y, z, w) quaternions: b is applied first."""
    vector = add(add(scale(b[:3], a[3]), scale(a[:3], b[3])), cross(a[:3], b[:3]))
    return (*vector, a[3] * b[3] - dot(a[:3], b[:3]))


def rotate(rotation, point):
    twice = scale(cross(rotation[:3], point), 2)
    return add(add(point, scale(twice, rotation[3])), cross(rotation[:3], twice))


def euler(angles):
    """The quaternion of Euler angles in degrees, applied Z, X, Y."""
    x, y, z = (math.radians(angle) / 2 for angle in angles)
    pitch, yaw, roll = (math.sin(x), 0, 0, math.cos(x)), (0, math.sin(y), 0, math.cos(y)), (0, 0, math.sin(z), math.cos(z))
    return compose(yaw, compose(pitch, roll))


def rgb(text):
    return tuple(int(text[i : i + 2], 16) / 255 for i in (1, 3, 5))


def shade(colour, factor):
    return tuple(min(1.0, channel * factor) for channel in colour)


def ellipse(centre, half_width, half_depth, sides=10, squareness=1.0):
    """A horizontal ring that starts at the front. A squareness below 1 pushes it towards a rectangle."""

    def bulge(value):
        return math.copysign(abs(value) ** squareness, value)

    angles = (2 * math.pi * side / sides for side in range(sides))
    return [add(centre, (half_width * bulge(math.sin(a)), 0, half_depth * bulge(math.cos(a)))) for a in angles]


class Mesh:
    """Triangles with a colour and, for skinned meshes, bone weights ({bone: weight}) on each vertex."""

    def __init__(self):
        self.vertices = {}
        self.indices = []

    def polygon(self, points, outward, colour, weights=None, normals=None):
        """Adds a convex polygon that faces `outward`; flat unless it is given normals."""
        area = self._area(points)
        facing = 1 if dot(area, outward) >= 0 else -1
        normals = normals or [unit(scale(area, facing))] * len(points)
        weights = weights or [None] * len(points)
        corners = [self._vertex(p, n, colour, w) for p, n, w in zip(points, normals, weights)]
        # Mirroring turns the winding round, so the order is the opposite of the one that faces outward here.
        if facing > 0:
            corners.reverse()
        for i in range(1, len(corners) - 1):
            self.indices += [corners[0], corners[i], corners[i + 1]]

    def loft(self, rings, paint, weights=None, smooth=True):
        """Skins equal rings and caps both ends. `paint` is a colour, or gives one for (band, side)."""
        colour_at = paint if callable(paint) else lambda band, side: paint
        weights = weights or [None] * len(rings)
        sides = len(rings[0])
        centres = [mean(ring) for ring in rings]
        quads = []
        normals = {}
        for band in range(len(rings) - 1):
            for side in range(sides):
                following = (side + 1) % sides
                corners = [(band, side), (band, following), (band + 1, following), (band + 1, side)]
                points = [rings[r][s] for r, s in corners]
                outward = sub(mean(points), mean(centres[band : band + 2]))
                area = self._area(points)
                area = area if dot(area, outward) >= 0 else scale(area, -1)
                for corner in corners:
                    normals[corner] = add(normals.get(corner, (0, 0, 0)), area)
                quads.append((corners, points, area, colour_at(band, side)))
        for corners, points, outward, colour in quads:
            if colour is not None:
                rounded = [unit(normals[corner]) for corner in corners] if smooth else None
                self.polygon(points, outward, colour, [weights[r] for r, _ in corners], rounded)
        for end, inner, band in ((0, 1, 0), (-1, -2, len(rings) - 2)):
            colour = colour_at(band, sides // 2)
            if colour is not None:
                self.polygon(rings[end], sub(centres[end], centres[inner]), colour, [weights[end]] * sides)

    def box(self, centre, size, colour, weights=None, angles=(0, 0, 0)):
        x, y, z = scale(size, 0.5)
        turn = euler(angles)
        outline = ((-x, -z), (x, -z), (x, z), (-x, z))
        rings = [[add(centre, rotate(turn, (px, py, pz))) for px, pz in outline] for py in (-y, y)]
        self.loft(rings, colour, [weights] * 2, smooth=False)

    def lathe(self, centre, profile, paint, weights=None, angles=(0, 0, 0), sides=12, smooth=True):
        """Spins a profile of (height, radius) pairs about the local Y axis."""
        turn = euler(angles)
        rings = [[add(centre, rotate(turn, p)) for p in ellipse((0, y, 0), r, r, sides)] for y, r in profile]
        self.loft(rings, paint, [weights] * len(rings), smooth)

    @staticmethod
    def _area(points):
        total = (0, 0, 0)
        for i in range(1, len(points) - 1):
            total = add(total, cross(sub(points[i], points[0]), sub(points[i + 1], points[0])))
        return total

    def _vertex(self, position, normal, colour, weights):
        key = (position, normal, colour, tuple(weights.items()) if weights else ())
        return self.vertices.setdefault(key, len(self.vertices))


def _mirror(point):
    return (-point[0], point[1], point[2])


def _linear(channel):
    return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4


class Model:
    """A glTF document of named nodes, meshes, at most one skin, and clips."""

    _COMPONENT_TYPES = {"B": 5121, "H": 5123, "f": 5126}
    _SHAPES = {1: "SCALAR", 2: "VEC2", 3: "VEC3", 4: "VEC4", 16: "MAT4"}

    def __init__(self):
        self.document = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": []}], "nodes": []}
        self.buffer = bytearray()
        self.node_index = {}
        self.bones = []

    def node(self, name, position=(0, 0, 0), parent=None, mesh=None, material="Paint"):
        node = {"name": name, "translation": [round(value, 5) for value in _mirror(position)]}
        self.node_index[name] = self._append("nodes", node)
        siblings = self.document["scenes"][0]["nodes"]
        if parent:
            siblings = self.document["nodes"][self.node_index[parent]].setdefault("children", [])
        siblings.append(self.node_index[name])
        if mesh:
            node["mesh"] = self._mesh(name, mesh, material)
            if self.bones:
                node["skin"] = 0

    def skin(self, rest_positions):
        """Declares the bones, all unrotated at rest, by their positions in the model's space."""
        self.bones = list(rest_positions)
        inverses = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, *scale(_mirror(p), -1), 1) for p in rest_positions.values()]
        joints = [self.node_index[bone] for bone in self.bones]
        self._append("skins", {"joints": joints, "skeleton": joints[0], "inverseBindMatrices": self._accessor(inverses)})

    def clip(self, name, length, rotations, positions, events=()):
        """Adds a clip from evenly spaced samples per node. A track that never changes keeps a single key."""
        tracks = [(node, "rotation", [(x, -y, -z, w) for x, y, z, w in keys]) for node, keys in rotations.items()]
        tracks += [(node, "translation", [_mirror(key) for key in keys]) for node, keys in positions.items()]
        times, channels, samplers = {}, [], []
        for node, path, keys in tracks:
            keys = keys[:1] if path == "rotation" and len(set(keys)) == 1 else keys
            if len(keys) not in times:
                steps = max(1, len(keys) - 1)
                times[len(keys)] = self._accessor([(length * i / steps,) for i in range(len(keys))], bounds=True)
            channels.append({"sampler": len(samplers), "target": {"node": self.node_index[node], "path": path}})
            samplers.append({"input": times[len(keys)], "output": self._accessor(keys)})
        extras = {"events": [{"time": time, "method": method} for time, method in events]}
        self._append("animations", {"name": name, "channels": channels, "samplers": samplers, "extras": extras})

    def write(self, path):
        self.document["buffers"] = [{"byteLength": len(self.buffer)}]
        text = json.dumps(self.document, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        chunks = struct.pack("<I4s", len(text), b"JSON") + text
        chunks += struct.pack("<I4s", len(self.buffer), b"BIN\0") + self.buffer
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks)

    def _append(self, table, entry):
        self.document.setdefault(table, []).append(entry)
        return len(self.document[table]) - 1

    def _accessor(self, rows, kind="f", bounds=False, normalized=False):
        data = b"".join(struct.pack(f"<{len(row)}{kind}", *row) for row in rows)
        view = self._append("bufferViews", {"buffer": 0, "byteOffset": len(self.buffer), "byteLength": len(data)})
        self.buffer += data + b"\0" * (-len(data) % 4)
        accessor = {"bufferView": view, "componentType": self._COMPONENT_TYPES[kind], "count": len(rows)}
        accessor["type"] = self._SHAPES[len(rows[0])]
        if bounds:
            stored = list(zip(*struct.iter_unpack(f"<{len(rows[0])}f", data)))
            accessor["min"], accessor["max"] = [min(c) for c in stored], [max(c) for c in stored]
        if normalized:
            accessor["normalized"] = True
        return self._append("accessors", accessor)

    def _material(self, name):
        names = [material["name"] for material in self.document.get("materials", [])]
        if name in names:
            return names.index(name)
        return self._append("materials", {"name": name, "pbrMetallicRoughness": {"metallicFactor": 0}})

    def _mesh(self, name, mesh, material):
        """A mesh, or a list of (mesh, material, uv) parts, each a primitive of its own; `uv` gives a vertex's
        texture coordinates from its position, or is None for a part without them."""
        parts = mesh if isinstance(mesh, list) else [(mesh, material, None)]
        primitives = [self._primitive(part, part_material, uv) for part, part_material, uv in parts]
        return self._append("meshes", {"name": name, "primitives": primitives})

    def _primitive(self, mesh, material, uv):
        positions, normals, colours, weights = zip(*mesh.vertices)
        colour_rows = [(*(round(_linear(channel) * 65535) for channel in colour), 65535) for colour in colours]
        attributes = {
            "POSITION": self._accessor([_mirror(p) for p in positions], bounds=True),
            "NORMAL": self._accessor([_mirror(n) for n in normals]),
            "COLOR_0": self._accessor(colour_rows, "H", normalized=True),
        }
        if self.bones:
            joints, shares = zip(*(self._influences(pairs) for pairs in weights))
            attributes["JOINTS_0"] = self._accessor(joints, "B")
            attributes["WEIGHTS_0"] = self._accessor(shares, "B", normalized=True)
        if uv:
            attributes["TEXCOORD_0"] = self._accessor([uv(p) for p in positions])
        indices = self._accessor([(index,) for index in mesh.indices], "H")
        return {"attributes": attributes, "indices": indices, "material": self._material(material)}

    def _influences(self, pairs):
        padding = [0] * (4 - len(pairs))
        shares = [round(weight * 255) for _, weight in pairs]
        shares[0] += 255 - sum(shares)
        return [self.bones.index(bone) for bone, _ in pairs] + padding, shares + padding
