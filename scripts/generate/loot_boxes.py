#!/usr/bin/env python3
"""Draws the pictures of the "loot-box" bundle: the supply caches, their backgrounds and the icons of the reward groups."""

import math
import pathlib

from picture import Picture

OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "content/bundles/loot-box"


def ring(x, y, radius, corners=40, turn=0.0):
    angles = (turn + math.tau * i / corners for i in range(corners))
    return [(x + radius * math.sin(a), y - radius * math.cos(a)) for a in angles]


def box(picture, x, y, w, h, body, lid, band):
    """A crate seen slightly from above: its front, its lid and a metal band."""
    picture.fill([(x - w, y - h * 0.35), (x + w, y - h * 0.35), (x + w, y + h), (x - w, y + h)], body)
    picture.fill([(x - w * 1.06, y - h * 0.75), (x + w * 1.06, y - h * 0.75), (x + w * 1.06, y - h * 0.3), (x - w * 1.06, y - h * 0.3)], lid)
    picture.fill([(x - w * 0.18, y - h * 0.75), (x + w * 0.18, y - h * 0.75), (x + w * 0.18, y + h), (x - w * 0.18, y + h)], band)
    picture.fill([(x - w * 0.12, y - h * 0.2), (x + w * 0.12, y - h * 0.2), (x + w * 0.12, y + h * 0.1), (x - w * 0.12, y + h * 0.1)], "f6e7a1")


def backdrop(width, height, top, bottom, glow):
    picture = Picture(width, height)
    steps = 12
    for i in range(steps):
        t = i / (steps - 1)
        color = "".join(f"{round(a + (b - a) * t):02x}" for a, b in zip(bytes.fromhex(top), bytes.fromhex(bottom)))
        picture.fill([(0, height * i / steps), (width, height * i / steps), (width, height * (i + 1) / steps + 1), (0, height * (i + 1) / steps + 1)], color)
    for i, radius in enumerate([0.42, 0.3, 0.18]):
        picture.fill(ring(width / 2, height * 0.48, height * radius), glow[i])
    return picture


def crate(name, body, lid, band):
    picture = Picture(256, 256)
    box(picture, 128, 140, 92, 80, body, lid, band)
    picture.save(OUTPUT / f"{name}.png")


def icon(name, draw):
    picture = Picture(128, 128)
    picture.fill(ring(64, 64, 60), "24313f")
    draw(picture)
    picture.save(OUTPUT / f"{name}.png")


def rifle(picture):
    picture.fill([(14, 58), (96, 58), (114, 52), (114, 62), (96, 66), (60, 66), (50, 84), (40, 84), (44, 66), (14, 68)], "e8edf2")


def vest(picture):
    picture.fill([(40, 30), (54, 30), (64, 42), (74, 30), (88, 30), (96, 52), (92, 100), (36, 100), (32, 52)], "9fc86a")


def shards(picture):
    for x, y, r in [(48, 70, 22), (80, 56, 18), (76, 88, 14)]:
        picture.fill(ring(x, y, r, 6), "b57cff")


def pattern(picture):
    for i in range(4):
        for j in range(4):
            if (i + j) % 2 == 0:
                picture.fill([(28 + i * 18, 28 + j * 18), (46 + i * 18, 28 + j * 18), (46 + i * 18, 46 + j * 18), (28 + i * 18, 46 + j * 18)], "ffb347")


def decal(picture):
    picture.fill(ring(64, 64, 34, 5), "ff6f6f")
    picture.fill(ring(64, 64, 16, 5, math.tau / 10), "24313f")


def bullet(picture):
    picture.fill([(56, 30), (64, 20), (72, 30), (72, 96), (56, 96)], "ffd95a")
    picture.fill([(54, 96), (74, 96), (74, 106), (54, 106)], "c98a12")


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    crate("supply-cache-standard", "6b4a2b", "8a6239", "3b4654")
    crate("supply-cache-elite", "2f3e57", "41567a", "d9a83a")
    backdrop(480, 270, "1b2433", "0b0f15", ["22324a", "2b4262", "37557d"]).save(OUTPUT / "lootbox-background-1.png")
    backdrop(480, 270, "2a1f12", "0d0a07", ["3d2c17", "55401f", "6e552a"]).save(OUTPUT / "lootbox-background-2.png")
    for name, draw in [("weaponTypeIcon", rifle), ("gearTypeIcon", vest), ("shardsTypeIcon", shards),
                       ("loot-box-pattern-group-icon", pattern), ("loot-box-decal-group-icon", decal),
                       ("loot-box-special-bullet-group-icon", bullet)]:
        icon(name, draw)


if __name__ == "__main__":
    main()
