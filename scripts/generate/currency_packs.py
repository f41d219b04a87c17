#!/usr/bin/env python3
"""Draws the pictures of the currency packs: ever larger heaps of coins, diamonds and tokens."""

import math
import pathlib

from picture import Picture

OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "content/resources/packs/pictures"
WIDTH, HEIGHT = 256, 192


def ring(x, y, radius, corners=40, turn=0.0):
    angles = (turn + math.tau * i / corners for i in range(corners))
    return [(x + radius * math.sin(a), y - radius * math.cos(a)) for a in angles]


def star(picture, x, y, radius, color):
    inner = ring(x, y, radius * 0.42, 5, math.tau / 10)
    for i, tip in enumerate(ring(x, y, radius, 5)):
        picture.fill([(x, y), inner[i - 1], tip, inner[i]], color)


def coin(picture, x, y, r):
    for drop, size, color in [(0.08, 1, "7a4a05"), (-0.03, 0.96, "ffd95a"), (-0.03, 0.76, "c98a12"), (0.01, 0.72, "f2b22c")]:
        picture.fill(ring(x, y + drop * r, size * r), color)
    star(picture, x, y, r * 0.52, "fff0a8")


def token(picture, x, y, r):
    for drop, size, color in [(0.08, 1.1, "66270f"), (-0.03, 1.04, "ffb696"), (-0.03, 0.82, "c4542a"), (0.01, 0.76, "f07a48")]:
        picture.fill(ring(x, y + drop * r, size * r, 6), color)
    star(picture, x, y, r * 0.52, "ffe8dc")


def diamond(picture, x, y, r):
    top, girdle, tip = -0.8, -0.25, (0, 1)
    facets = [
        ([(-0.62, top - 0.07), (0.62, top - 0.07), (1.14, girdle), (0, 1.1), (-1.14, girdle)], "0b3f66"),
        ([(-0.58, top), (0.58, top), (1.05, girdle), (-1.05, girdle)], "7fdcff"),
        ([(-0.58, top), (0, top), (-0.42, girdle)], "d9f7ff"),
        ([(0, top), (0.58, top), (0.42, girdle)], "b2ecff"),
        ([(-1.05, girdle), (-0.42, girdle), tip], "35b4ee"),
        ([(-0.42, girdle), (0.42, girdle), tip], "66d2fb"),
        ([(0.42, girdle), (1.05, girdle), tip], "1c86c8"),
    ]
    for points, color in facets:
        picture.fill([(x + px * r, y + py * r) for px, py in points], color)


def heap(draw, levels):
    """A pyramid with that many pieces in its lowest row, which is drawn last."""
    picture = Picture(WIDTH, HEIGHT)
    radius = min(54, 106 / (1 + 0.72 * (levels - 1)), 84 / (1 + 0.45 * (levels - 1)))
    for level in range(levels):
        for place in range(level + 1):
            x = WIDTH / 2 + (place - level / 2) * radius * 1.44
            draw(picture, x, HEIGHT / 2 + (level - (levels - 1) / 2) * radius * 0.9, radius)
    return picture


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    for currency, draw in [("Soft", coin), ("Hard", diamond), ("Pvp", token)]:
        for size in range(1, 7):
            heap(draw, size).save(OUTPUT / f"{currency}CurrencyPack{size}.png")


if __name__ == "__main__":
    main()
