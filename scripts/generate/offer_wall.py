#!/usr/bin/env python3
"""Draws the two pictures of the store's offer wall card: a wall of partners' tiles, some ticked off, with diamonds
pouring out in front of it. One is wider than tall, for a wide card, the other taller than wide, for a tall one."""

import pathlib

from currency_packs import diamond, ring
from picture import Picture

OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "content/resources/store/packstore"
TILES = ["3f7fd6", "e2aa2c", "4bb345", "c4542a", "8a5bd6", "2fa37f", "e94b5a", "35b4ee"]


def tile(picture, left, top, size, color, ticked):
    """A rounded tile with a pale play mark, or a tick once its offer is done."""
    cut = size * 0.18
    right, bottom = left + size, top + size
    picture.fill([(left + cut, top), (right - cut, top), (right, top + cut), (right, bottom - cut), (right - cut, bottom),
                  (left + cut, bottom), (left, bottom - cut), (left, top + cut)], "101820")
    inset = size * 0.06
    picture.fill([(left + cut, top + inset), (right - cut, top + inset), (right - inset, top + cut),
                  (right - inset, bottom - cut), (right - cut, bottom - inset), (left + cut, bottom - inset),
                  (left + inset, bottom - cut), (left + inset, top + cut)], color)
    x, y = left + size / 2, top + size / 2
    if ticked:
        w = size * 0.09
        picture.fill([(x - size * 0.24, y), (x - size * 0.24 + w, y - w), (x - size * 0.06, y + size * 0.14),
                      (x + size * 0.24, y - size * 0.2), (x + size * 0.24 + w, y - size * 0.2 + w),
                      (x - size * 0.06, y + size * 0.14 + w * 1.6)], "ffffff")
    else:
        r = size * 0.22
        picture.fill([(x - r * 0.7, y - r), (x + r, y), (x - r * 0.7, y + r)], "ffffff")


def wall(width, height, columns, rows, size):
    picture = Picture(width, height)
    gap = size * 0.22
    left = (width - columns * size - (columns - 1) * gap) / 2
    top = (height - rows * size - (rows - 1) * gap) / 2 - size * 0.5
    for row in range(rows):
        for column in range(columns):
            index = row * columns + column
            tile(picture, left + column * (size + gap), top + row * (size + gap), size, TILES[index % len(TILES)],
                 index % 3 == 1)
    # The diamonds that the wall pays, pouring out before it.
    cx, cy = width / 2, height - size * 1.1
    picture.fill(ring(cx, cy + size * 0.2, size * 0.82, 48), "0b2238")
    diamond(picture, cx, cy, size * 0.62)
    diamond(picture, cx - size * 0.95, cy + size * 0.32, size * 0.36)
    diamond(picture, cx + size * 0.95, cy + size * 0.28, size * 0.4)
    return picture


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    wall(256, 160, 5, 2, 38).save(OUTPUT / "OfferWall.png")
    wall(160, 256, 3, 4, 38).save(OUTPUT / "OfferWallBig.png")


if __name__ == "__main__":
    main()
