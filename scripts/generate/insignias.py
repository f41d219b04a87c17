#!/usr/bin/env python3
"""Draws the rank insignias: six beasts, each on a copper, a silver and a golden shield."""

import math
from pathlib import Path

from picture import Picture

FOLDER = Path(__file__).resolve().parents[2] / "content/resources"
SIZE = 128
FIELD = "141c26"

# Light, dark.
METALS = {"Copper": ("f0925c", "b45a2c"), "Silver": ("e4ebf2", "97a4b2"), "Golden": ("ffd95e", "d09a1c")}

# Right halves, as (distance from the middle, y): the outline, and what is cut out of it.
SHIELD = [(0, 2), (52, 16), (52, 70), (42, 97), (0, 126)]
BEASTS = {
    "Raven": ([(0, 28), (6, 33), (6, 45), (20, 38), (39, 28), (37, 44), (29, 48), (34, 54), (23, 58), (26, 66), (10, 67),
               (7, 77), (16, 93), (6, 90), (0, 100)], [[(1, 36), (4, 35), (3, 39)]]),
    "Scorpion": ([(0, 50), (7, 52), (19, 49), (13, 38), (19, 25), (21, 37), (27, 27), (31, 41), (25, 54), (10, 59), (31, 62),
                  (33, 69), (10, 65), (28, 75), (27, 82), (9, 71), (4, 79), (4, 90), (8, 94), (0, 106)], []),
    "Wolf": ([(0, 42), (11, 40), (27, 22), (29, 50), (35, 66), (26, 68), (27, 76), (13, 83), (8, 98), (0, 101)],
             [[(7, 62), (21, 55), (17, 64)], [(0, 87), (6, 87), (0, 94)], [(17, 41), (24, 33), (24, 46)]]),
    "Bear": ([(0, 35), (14, 37), (18, 29), (27, 28), (33, 35), (28, 46), (33, 64), (28, 82), (13, 96), (0, 99)],
             [[(9, 58), (19, 55), (17, 62)], [(0, 72), (9, 72), (7, 79), (0, 83)], [(0, 88), (10, 86), (0, 91)]]),
    "Lion": ([(0, 21), (9, 29), (21, 25), (24, 36), (36, 39), (32, 50), (40, 60), (32, 68), (34, 80), (23, 82), (19, 95),
              (9, 94), (0, 106)],
             [[(12, 39), (23, 48), (24, 68), (11, 89), (21, 67), (20, 50)], [(5, 57), (17, 53), (13, 60)],
              [(0, 68), (8, 68), (0, 77)], [(0, 81), (9, 82), (0, 85)]]),
    "Skull": ([(0, 27), (15, 29), (26, 38), (30, 54), (27, 72), (17, 79), (16, 96), (0, 98)],
              [[(6, 56), (22, 52), (21, 66), (10, 67)], [(0, 68), (6, 79), (0, 78)], [(4, 86), (7, 86), (7, 99), (4, 99)]]),
}


def both_halves(picture, half, right_color, left_color, scale=1.0):
    middle = SIZE / 2
    for side, color in ((1, right_color), (-1, left_color)):
        picture.fill([(middle + side * x * scale, middle + (y - middle) * scale) for x, y in half], color)


def star(x, y, outer, inner, points):
    radii = [outer, inner] * points
    return [(x + r * math.sin(math.pi * i / points), y - r * math.cos(math.pi * i / points)) for i, r in enumerate(radii)]


def main():
    FOLDER.mkdir(exist_ok=True)
    for beast, (outline, cuts) in BEASTS.items():
        for metal, (light, dark) in METALS.items():
            picture = Picture(SIZE, SIZE)
            both_halves(picture, SHIELD, dark, light)
            both_halves(picture, SHIELD, FIELD, FIELD, 0.87)
            both_halves(picture, outline, dark, light)
            for cut in cuts:
                both_halves(picture, cut, FIELD, FIELD)
            picture.save(FOLDER / f"{metal}{beast}.png")
            picture.fill(star(106, 22, 21, 16, 10), "e5483c")
            picture.fill(star(106, 22, 12, 5, 5), "ffffff")
            picture.save(FOLDER / f"new{metal}{beast}.png")


if __name__ == "__main__":
    main()
