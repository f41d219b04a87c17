#!/usr/bin/env python3
"""Draws the squad-wars home card's pictures, which the home-screen configuration names: "vs-blue" (the player's
squad alone) and "vs-red-blue" (the squad facing its enemy). The card's texts stand on the left, so the pictures keep
that side dark."""

import math
import pathlib

from picture import Picture

FOLDER = pathlib.Path(__file__).resolve().parents[2] / "content/bundles/squad-wars-slot-images"
WIDTH, HEIGHT = 480, 288


def shield(x, y, size):
    """A squad's shield, its top at y."""
    w, h = size, size * 1.15
    points = [(x - w / 2, y), (x + w / 2, y), (x + w / 2, y + h * 0.45)]
    for i in range(1, 12):
        a = math.pi / 2 * i / 12
        points.append((x + w / 2 * math.cos(a), y + h * 0.45 + h * 0.55 * math.sin(a)))
    points.append((x, y + h))
    for i in range(11, 0, -1):
        a = math.pi / 2 * i / 12
        points.append((x - w / 2 * math.cos(a), y + h * 0.45 + h * 0.55 * math.sin(a)))
    points.append((x - w / 2, y + h * 0.45))
    return points


def blade(x, y, length, turn):
    """A sword from its pommel at (x, y), turned from upright by turn radians."""
    c, s = math.cos(turn), math.sin(turn)

    def at(px, py):
        return (x + px * c - py * s, y + px * s + py * c)

    return ([at(-5, 0), at(5, 0), at(5, -length * 0.22), at(-5, -length * 0.22)],
            [at(-22, -length * 0.22), at(22, -length * 0.22), at(22, -length * 0.28), at(-22, -length * 0.28)],
            [at(-9, -length * 0.28), at(9, -length * 0.28), at(9, -length * 0.9), at(0, -length), at(-9, -length * 0.9)])


def draw(name, enemy):
    picture = Picture(WIDTH, HEIGHT)
    picture.fill([(0, 0), (WIDTH, 0), (WIDTH, HEIGHT), (0, HEIGHT)], "0f1c2c")
    # A light that rises from the right, in the colours of the squads.
    picture.fill([(WIDTH * 0.45, HEIGHT), (WIDTH * 0.7, 0), (WIDTH, 0), (WIDTH, HEIGHT)], "15304d")
    if enemy:
        picture.fill([(WIDTH * 0.74, HEIGHT), (WIDTH * 0.86, 0), (WIDTH, 0), (WIDTH, HEIGHT)], "4a1a22")
    left, right = (WIDTH * 0.63, WIDTH * 0.86) if enemy else (WIDTH * 0.74, None)
    picture.fill(shield(left + 4, HEIGHT * 0.3 + 5, 92), "08111c")
    picture.fill(shield(left, HEIGHT * 0.3, 92), "1f9bff")
    picture.fill(shield(left, HEIGHT * 0.3 + 14, 64), "0d3050")
    if right:
        picture.fill(shield(right + 4, HEIGHT * 0.3 + 5, 92), "08111c")
        picture.fill(shield(right, HEIGHT * 0.3, 92), "e04848")
        picture.fill(shield(right, HEIGHT * 0.3 + 14, 64), "5c1a1a")
    # Crossed swords over the meeting point, or over the squad alone.
    middle = (left + right) / 2 if right else left
    for turn in (-0.6, 0.6):
        for part in blade(middle - 70 * math.sin(turn), HEIGHT * 0.86, 170, turn):
            picture.fill(part, "d7dee6")
    picture.save(FOLDER / f"{name}.png")


if __name__ == "__main__":
    FOLDER.mkdir(exist_ok=True)
    draw("vs-blue", enemy=False)
    draw("vs-red-blue", enemy=True)
