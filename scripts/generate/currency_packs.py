#!/usr/bin/env python3
"""Draws the pictures of the currency packs: ever larger heaps of coins, diamonds and tokens, and of shards and tickets,
which the store downloads in bundles of their own, and the empty outlines of a shard and a ticket that their cards show
until then."""

import math
import pathlib

from picture import Picture

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUTPUT = ROOT / "content/resources/packs/pictures"
# The store's shards and tickets cards, by the kind's name and the card's place among its panel's cards, from 0.
GENERIC = {"ShardsAndTickets_ShardsBundle": "RedBuck", "ShardsAndTickets_TicketsBundle": "AlphaTicket"}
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


def shard(picture, x, y, r):
    """A red crystal shard standing on its point, lit from the upper left."""
    outline = [(0, -1.25), (0.62, -0.45), (0.5, 0.7), (0, 1.2), (-0.5, 0.7), (-0.62, -0.45)]
    facets = [
        (outline, "4a0b12"),
        ([(0, -1.15), (0.54, -0.42), (0.44, 0.64), (0, 1.1), (-0.44, 0.64), (-0.54, -0.42)], "d6303f"),
        ([(0, -1.15), (-0.54, -0.42), (-0.14, -0.2)], "ff9aa3"),
        ([(0, -1.15), (0.54, -0.42), (-0.14, -0.2)], "f0505d"),
        ([(-0.54, -0.42), (-0.14, -0.2), (-0.44, 0.64)], "ee6470"),
        ([(-0.14, -0.2), (-0.44, 0.64), (0, 1.1)], "b41f2e"),
        ([(0.54, -0.42), (0.44, 0.64), (0, 1.1), (-0.14, -0.2)], "8e1622"),
    ]
    for points, color in facets:
        picture.fill([(x + px * r * 0.8, y + py * r * 0.8) for px, py in points], color)


def ticket(picture, x, y, r):
    """An orange ticket with notched ends, tilted a little, with a star on its face."""
    w, h, notch = 1.3, 0.72, 0.2
    def body(scale):
        points = [(-w, -h), (w, -h), (w, -notch), (w - notch, 0), (w, notch), (w, h), (-w, h), (-w, notch), (-w + notch, 0), (-w, -notch)]
        tilt = -0.18
        return [(x + (px * math.cos(tilt) - py * math.sin(tilt)) * r * scale, y + (px * math.sin(tilt) + py * math.cos(tilt)) * r * scale) for px, py in points]
    picture.fill([(px, py + r * 0.08) for px, py in body(0.78)], "6b2a08")
    picture.fill(body(0.76), "ff9a3c")
    picture.fill(body(0.62), "f07a1a")
    star(picture, x, y, r * 0.34, "ffe1bd")


def heap(draw, levels):
    """A pyramid with that many pieces in its lowest row, which is drawn last."""
    picture = Picture(WIDTH, HEIGHT)
    radius = min(54, 106 / (1 + 0.72 * (levels - 1)), 84 / (1 + 0.45 * (levels - 1)))
    for level in range(levels):
        for place in range(level + 1):
            x = WIDTH / 2 + (place - level / 2) * radius * 1.44
            draw(picture, x, HEIGHT / 2 + (level - (levels - 1) / 2) * radius * 0.9, radius)
    return picture


class Outline:
    """Paints every polygon in one colour: the empty shape that a card shows while its picture downloads."""

    def __init__(self, picture, color):
        self.picture, self.color = picture, color

    def fill(self, points, color):
        self.picture.fill(points, self.color)


def outline(draw):
    picture = Picture(WIDTH, HEIGHT)
    draw(Outline(picture, "3b4d63"), WIDTH / 2, HEIGHT / 2, 62)
    return picture


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    for currency, draw in [("Soft", coin), ("Hard", diamond), ("Pvp", token)]:
        for size in range(1, 7):
            heap(draw, size).save(OUTPUT / f"{currency}CurrencyPack{size}.png")
    # The older store's seventh diamonds card, which the vault's extra purchase shows.
    heap(diamond, 7).save(OUTPUT / "HardCurrencyPack7.png")
    outline(shard).save(OUTPUT / "EmptyShard.png")
    outline(ticket).save(OUTPUT / "EmptyTicket.png")
    for (bundle, name), draw in zip(GENERIC.items(), [shard, ticket]):
        folder = ROOT / "content/bundles" / bundle
        folder.mkdir(parents=True, exist_ok=True)
        for index in range(6):
            heap(draw, index + 1).save(folder / f"{name}{index}.png")


if __name__ == "__main__":
    main()
