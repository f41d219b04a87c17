#!/usr/bin/env python3
"""Writes the models of cars, of what people carry and of props that break, and the picture of a wound."""

import math
import struct
import zlib

from lowpoly import CONTENT, Mesh, Model, ellipse, rgb, shade

RESOURCES = CONTENT / "resources"
PAINT, GLASS, RUBBER, STEEL, DARK = rgb("#ffffff"), rgb("#22303c"), rgb("#1a1a1c"), rgb("#a9adb2"), rgb("#2a2b2e")
WHEEL_RADIUS = 0.33


def outline(height, back, front, half_width):
    return ellipse(((back + front) / 2, height, 0), (front - back) / 2, half_width, 16, 0.22)


def car(half_length, waist, cabin_foot, roof, roof_height, pillars, glazed_from):
    """Faces +X. The cabin's foot and roof are (back, front). "Body" is white, to be tinted."""
    body, trim = Mesh(), Mesh()
    body.loft([outline(0.24, 0.08 - half_length, half_length - 0.08, 0.84), outline(0.5, -half_length, half_length, 0.89),
               outline(waist - 0.14, 0.02 - half_length, half_length - 0.05, 0.89),
               outline(waist, 0.14 - half_length, half_length - 0.3, 0.82)], PAINT, smooth=False)

    def cabin(mesh, foot, top, grow, colour):
        rings = [[(back, y, -w), (front, y, -w), (front, y, w), (back, y, w)]
                 for (back, front), y, w in ((foot, waist - 0.02, 0.79 + grow), (top, roof_height, 0.66 + grow))]
        mesh.loft(rings, colour, smooth=False)

    cabin(trim, cabin_foot, roof, 0, GLASS)
    for foot, top in pillars:
        cabin(body, (foot - 0.05, foot + 0.05), (top - 0.05, top + 0.05), 0.012, PAINT)
    if glazed_from is not None:
        cabin(body, (cabin_foot[0] - 0.02, glazed_from), (roof[0] - 0.02, glazed_from), 0.012, PAINT)
    body.box(((roof[0] + roof[1]) / 2, roof_height + 0.02, 0), (roof[1] - roof[0] + 0.08, 0.06, 1.37), PAINT)

    for end, lamp in ((1, "#fff6d6"), (-1, "#b01818")):
        trim.box((end * (half_length - 0.03), 0.38, 0), (0.16, 0.16, 1.6), DARK)
        for side in (-1, 1):
            trim.box((end * (half_length - 0.07), waist - 0.23, side * 0.56), (0.12, 0.12, 0.32), rgb(lamp))
    trim.box((half_length - 0.05, waist - 0.25, 0), (0.1, 0.14, 0.66), DARK)

    model = Model()
    model.node("Body", mesh=body)
    model.node("Trim", mesh=trim, material="Trim")
    for end, name in ((1, "Front"), (-1, "Rear")):
        # One axle turns both of its wheels, and draws them in one call.
        axle = Mesh()
        for side in (-1, 1):
            axle.lathe((0, 0, side * 0.8), [(-0.11, WHEEL_RADIUS), (0.11, WHEEL_RADIUS)], RUBBER, angles=(90, 0, 0))
            axle.lathe((0, 0, side * 0.8), [(-0.12, 0.2), (0.12, 0.2)], STEEL, angles=(90, 0, 0), sides=6, smooth=False)
        model.node(name + "Wheels", (end * (half_length - 0.85), WHEEL_RADIUS, 0), mesh=axle, material="Trim")
    return model


def pistol():
    mesh = Mesh()
    mesh.box((0, 0.065, 0.08), (0.03, 0.04, 0.22), DARK)
    mesh.box((0, 0, 0), (0.028, 0.11, 0.045), RUBBER, angles=(12, 0, 0))
    return mesh


def briefcase():
    mesh = Mesh()
    mesh.box((0, 0, 0.21), (0.09, 0.44, 0.31), STEEL)
    mesh.box((0, 0, 0.21), (0.02, 0.448, 0.318), DARK)
    mesh.box((0, 0, 0.03), (0.025, 0.13, 0.06), DARK)
    return mesh


def phone():
    mesh = Mesh()
    mesh.box((-0.025, 0.01, 0.02), (0.012, 0.07, 0.14), RUBBER)
    return mesh


def barrel():
    red, yellow = rgb("#c42a1c"), rgb("#f2c81e")
    profile = [(0, 0.3), (0.27, 0.3), (0.29, 0.315), (0.31, 0.3), (0.59, 0.3), (0.61, 0.315), (0.63, 0.3), (0.9, 0.3)]
    mesh = Mesh()
    mesh.lathe((0, 0, 0), profile, lambda band, side: (yellow, DARK)[side % 2] if band == 3 else red, sides=16)
    mesh.lathe((0.15, 0.9, 0), [(0, 0.04), (0.025, 0.04)], STEEL, sides=6)
    return mesh


def gas_bottle():
    blue = rgb("#2a6fc4")
    mesh = Mesh()
    mesh.lathe((0, 0, 0), [(0, 0.17), (0.7, 0.17), (0.85, 0.17), (1.05, 0.17), (1.17, 0.11), (1.22, 0.04)],
               lambda band, _: rgb("#f2c81e") if band == 1 else blue)
    mesh.lathe((0, 1.22, 0), [(0, 0.03), (0.08, 0.03), (0.085, 0.07), (0.11, 0.07)], STEEL, sides=6)
    return mesh


def crate():
    wood = rgb("#b58a52")
    mesh = Mesh()
    mesh.box((0, 0.45, 0), (0.86, 0.86, 0.86), wood)
    for a in (-0.41, 0.41):
        for b in (-0.41, 0.41):
            mesh.box((a, 0.45, b), (0.09, 0.9, 0.09), shade(wood, 0.7))
            mesh.box((0, 0.45 + a, b), (0.73, 0.08, 0.09), shade(wood, 0.7))
            mesh.box((a, 0.45 + b, 0), (0.09, 0.08, 0.73), shade(wood, 0.7))
    return mesh


def bottle():
    green = rgb("#2f8a48")
    mesh = Mesh()
    mesh.lathe((0, 0, 0), [(0, 0.055), (0.07, 0.055), (0.17, 0.055), (0.22, 0.055), (0.29, 0.02), (0.38, 0.02)],
               lambda band, _: rgb("#eee6c8") if band == 1 else green, sides=8)
    return mesh


def write_wound(path, size=64):
    """A dark hole in a ragged red stain, clear at the edges."""

    def pixel(column, row):
        x, y = 2 * (column + 0.5) / size - 1, 2 * (row + 0.5) / size - 1
        angle = math.atan2(y, x)
        reach = math.hypot(x, y) / (0.62 + 0.14 * math.sin(5 * angle) + 0.09 * math.sin(9 * angle + 1))
        return round(45 + 95 * min(1, reach * 2)), 6, 8, round(240 * min(1, max(0, (1 - reach) * 5)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(bytes([0, *(value for column in range(size) for value in pixel(column, row))]) for row in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    sedan = car(2.2, 0.92, (-1.55, 1.0), (-0.95, 0.3), 1.4, [(-0.25, -0.3)], None)
    sedan.write(RESOURCES / "vehicles" / "SedanModel.glb")
    van = car(2.45, 1.1, (-2.3, 1.75), (-2.25, 1.15), 1.95, [], 0.45)
    van.write(RESOURCES / "vehicles" / "VanModel.glb")

    shapes = {"people/items/Sidearm": pistol, "people/items/Briefcase": briefcase, "people/items/Phone": phone,
              "props/Barrel": barrel, "props/GasBottle": gas_bottle, "props/Crate": crate, "props/Bottle": bottle}
    for path, build in shapes.items():
        model = Model()
        model.node("Shape", mesh=build())
        model.write(RESOURCES / f"{path}Model.glb")
    write_wound(RESOURCES / "people" / "blood" / "Wound.png")


if __name__ == "__main__":
    main()
