#!/usr/bin/env python3
"""Writes the tag that a tagger sprays on the night depot's wall: a crown over a swoosh, black-edged, with drips."""

import math

from lowpoly import CONTENT
from picture import Picture

WIDTH, HEIGHT = 256, 128
OUTLINE, CROWN, SWOOSH, DRIP = "141414", "f2c81e", "e0306a", "f2c81e"


def grown(points, by):
    """The polygon pushed out from its centre by `by` pixels, for its black edge."""
    cx = sum(x for x, _ in points) / len(points)
    cy = sum(y for _, y in points) / len(points)
    out = []
    for x, y in points:
        length = math.hypot(x - cx, y - cy) or 1
        out.append((x + (x - cx) / length * by, y + (y - cy) / length * by))
    return out


def crown():
    # Row 0 is the picture's top here; the game reads it bottom-up, which the PNG's own order gives.
    return [(70, 78), (62, 26), (92, 52), (128, 14), (164, 52), (194, 26), (186, 78)]


def swoosh():
    top = [(30 + i * 14, 96 - 10 * math.sin(i / 14 * math.pi)) for i in range(15)]
    bottom = [(x + 6, y + 14) for x, y in reversed(top)]
    return top + bottom


def main():
    picture = Picture(WIDTH, HEIGHT)
    for shape, colour in ((crown(), CROWN), (swoosh(), SWOOSH)):
        picture.fill(grown(shape, 5), OUTLINE)
        picture.fill(shape, colour)
    for x, length in ((84, 22), (120, 34), (168, 16)):
        picture.fill([(x, 76), (x + 5, 76), (x + 5, 76 + length), (x, 76 + length)], DRIP)
    picture.save(CONTENT / "resources" / "props" / "Graffiti.png")


if __name__ == "__main__":
    main()
