#!/usr/bin/env python3
"""Draws the piggy bank's home card: a pink bank on its legs, diamonds falling into its slot."""

import math
import pathlib

from picture import Picture

BUNDLES = pathlib.Path(__file__).resolve().parents[2] / "content/bundles"


def ellipse(x, y, rx, ry, corners=64):
    return [(x + rx * math.cos(math.tau * i / corners), y + ry * math.sin(math.tau * i / corners)) for i in range(corners)]


def diamond(picture, x, y, size):
    picture.fill([(x - size, y - size * 0.35), (x - size * 0.55, y - size * 0.8), (x + size * 0.55, y - size * 0.8),
                  (x + size, y - size * 0.35), (x, y + size)], "7fd8ff")
    picture.fill([(x - size * 0.55, y - size * 0.8), (x + size * 0.55, y - size * 0.8), (x, y - size * 0.35)], "c9f1ff")


def main():
    picture = Picture(512, 288)
    picture.fill([(0, 0), (512, 0), (512, 288), (0, 288)], "173041")
    picture.fill([(0, 210), (512, 190), (512, 288), (0, 288)], "10222f")
    for x in (196, 236, 290, 330):
        picture.fill([(x, 205), (x + 22, 205), (x + 22, 246), (x, 246)], "d9809f")
    picture.fill(ellipse(262, 160, 112, 74), "f3a6c0")
    picture.fill(ellipse(262, 178, 96, 42), "eb93b1")
    picture.fill(ellipse(372, 150, 34, 30), "f7b8cd")
    picture.fill(ellipse(384, 150, 14, 18), "d9809f")
    picture.fill([(196, 98), (226, 60), (240, 104)], "e58aa9")
    picture.fill(ellipse(330, 128, 8, 8), "2b1a22")
    picture.fill([(236, 92), (292, 92), (292, 102), (236, 102)], "6d3b4d")
    for x, y, size in ((264, 40, 20), (214, 18, 14), (318, 22, 12)):
        diamond(picture, x, y, size)
    picture.save(BUNDLES / "piggybank-slot-images/PorcoFinal.png")


if __name__ == "__main__":
    main()
