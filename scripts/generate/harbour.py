#!/usr/bin/env python3
"""Writes what lives on Port Sorrel's water: a motor boat with its radar, a shark with its swimming clips, a gull, and the
map of how strong the waves are, whose alpha the boats read."""

import math
import struct
import zlib

from lowpoly import CONTENT, Mesh, Model, ellipse, euler, rgb, shade

RESOURCES = CONTENT / "resources"
WHITE, WOOD, DARK, GLASS = rgb("#f1efe8"), rgb("#8a5f3c"), rgb("#2a2b2e"), rgb("#22303c")
SHARK_GREY, BELLY = rgb("#6d7c86"), rgb("#d9dcd6")

# The square of sea that the map covers, as the boats' default reads it, and its pixels.
SEA_WIDTH = 2217.86
MAP_PIXELS = 1024


def boat():
    """Faces +Z, its waterline 0.4 below its origin. A stripe of `trim` round the hull."""
    hull, trim = Mesh(), Mesh()
    rings = [(-0.75, 0.35, 1.6), (-0.4, 0.95, 2.6), (0.35, 1.15, 3.0), (0.6, 1.1, 2.95)]
    hull.loft([ellipse((0, y, 0.25), w, d, 14, 0.55) for y, w, d in rings], lambda band, _: WHITE if band != 1 else None,
              smooth=False)
    trim.loft([ellipse((0, y, 0.25), w, d, 14, 0.55) for y, w, d in rings[:3]],
              lambda band, _: rgb("#1f78a8") if band == 1 else None, smooth=False)
    hull.box((0, 0.62, 0.25), (2.1, 0.04, 5.6), WOOD)
    hull.box((0, 1.15, -0.5), (1.5, 1.1, 1.7), WHITE)
    trim.box((0, 1.3, 0.36), (1.4, 0.55, 0.06), GLASS)
    hull.box((0, 1.73, -0.5), (1.65, 0.06, 1.9), DARK)
    hull.lathe((0, 1.76, -0.9), [(0, 0.04), (1.8, 0.03)], DARK, sides=4)
    hull.lathe((0, 1.76, -0.1), [(0, 0.05), (0.28, 0.04)], DARK, sides=6)
    radar = Mesh()
    radar.box((0, 0.04, 0), (0.9, 0.08, 0.12), DARK)
    model = Model()
    model.node("Hull", mesh=hull)
    model.node("Trim", mesh=trim, material="Trim")
    model.node("Radar", position=(0, 2.04, -0.1), mesh=radar)
    return model


def shark():
    """Faces +Z. Its tail swings about the root of the tail, and its dorsal fin stands 0.9 above its back."""
    body, tail = Mesh(), Mesh()
    profile = [(-1.3, 0.06), (-0.9, 0.22), (-0.2, 0.42), (0.5, 0.45), (1.1, 0.3), (1.45, 0.08)]
    body.lathe((0, 0, 0), profile, lambda band, side: BELLY if side in (11, 0, 1) else SHARK_GREY, angles=(90, 0, 0),
               sides=12, smooth=True)
    body.polygon([(0, 0.38, -0.2), (0, 0.4, 0.5), (0, 1.3, -0.35)], (1, 0, 0), shade(SHARK_GREY, 0.85))
    body.polygon([(0, 0.38, -0.2), (0, 0.4, 0.5), (0, 1.3, -0.35)], (-1, 0, 0), shade(SHARK_GREY, 0.85))
    for side in (-1, 1):
        fin = [(side * 0.3, -0.2, 0.55), (side * 0.3, -0.2, 0.15), (side * 1.0, -0.45, -0.1)]
        body.polygon(fin, (0, -1, 0), shade(SHARK_GREY, 0.8))
        body.polygon(fin, (0, 1, 0), shade(SHARK_GREY, 0.8))
    blade = [(0, 0, 0), (0, 0.75, -0.6), (0, 0.1, -0.25), (0, -0.45, -0.45)]
    for facing in (1, -1):
        tail.polygon(blade[:3], (facing, 0, 0), shade(SHARK_GREY, 0.85))
        tail.polygon([blade[0], blade[2], blade[3]], (facing, 0, 0), shade(SHARK_GREY, 0.85))
    model = Model()
    model.node("Body", mesh=body)
    model.node("Tail", position=(0, 0, -1.25), mesh=tail)

    def swing(name, seconds, degrees, bend=0.0):
        samples = 12
        keys = [euler((bend, degrees * math.sin(2 * math.pi * i / samples), 0)) for i in range(samples + 1)]
        model.clip(name, seconds, {"Tail": keys}, {})
        model.document["animations"][-1]["extras"]["wrap"] = "Loop"

    swing("SlowSwim", 1.6, 18)
    swing("FastSwim", 0.6, 26)
    swing("LT", 0.9, 20, bend=0)
    swing("RT", 0.9, 20, bend=0)
    swing("DiveOut", 1.0, 18, bend=-12)
    swing("DiveIn", 1.0, 18, bend=12)
    for attack, seconds in (("Attack1", 0.4), ("Attack2", 0.5), ("Attack3", 0.35)):
        swing(attack, seconds, 32)
    return model


def gull():
    """Faces +Z, gliding with its wings out: 1.1 across."""
    mesh = Mesh()
    mesh.lathe((0, 0, 0), [(-0.22, 0.02), (-0.1, 0.07), (0.12, 0.08), (0.22, 0.05), (0.27, 0.02)], WHITE, angles=(90, 0, 0),
               sides=8)
    mesh.lathe((0, 0.01, 0.27), [(0, 0.018), (0.07, 0.004)], rgb("#e6b23a"), angles=(90, 0, 0), sides=4)
    for side in (-1, 1):
        inner = [(side * 0.05, 0.04, 0.08), (side * 0.05, 0.04, -0.06), (side * 0.34, 0.08, -0.04), (side * 0.34, 0.08, 0.1)]
        outer = [inner[3], inner[2], (side * 0.56, 0.05, -0.1), (side * 0.58, 0.05, -0.02)]
        for top in (1, -1):
            mesh.polygon(inner, (0, top, 0), rgb("#c9cdd2"))
            mesh.polygon(outer, (0, top, 0), DARK)
    model = Model()
    model.node("Gull", mesh=mesh)
    return model


def wave_strength(z):
    """Calm inside the harbour's mouth, rougher out at sea. Rows of equal z share a value, so the picture packs small."""
    return 0.06 + 0.22 * min(1.0, max(0.0, (z - 40) / 600))


def write_wave_map(path):
    """An RGBA picture whose bottom row is the sea's southern edge (row 0 is the bottom, as the game reads pictures)."""
    rows = bytearray()
    for top_down in range(MAP_PIXELS):
        row = MAP_PIXELS - 1 - top_down
        z = (row + 0.5) / MAP_PIXELS * SEA_WIDTH - SEA_WIDTH / 2
        alpha = round(255 * wave_strength(z))
        rows += b"\0" + bytes((255, 255, 255, alpha)) * MAP_PIXELS

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", MAP_PIXELS, MAP_PIXELS, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def main():
    boat().write(RESOURCES / "props" / "BoatModel.glb")
    shark().write(RESOURCES / "props" / "SharkModel.glb")
    gull().write(RESOURCES / "props" / "GullModel.glb")
    write_wave_map(RESOURCES / "props" / "SeaWaves.png")


if __name__ == "__main__":
    main()
