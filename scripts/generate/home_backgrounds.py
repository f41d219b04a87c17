#!/usr/bin/env python3
"""Paints the seasonal home-screen backgrounds that the home-screen configuration can choose: "bg-test", a snowy
night over the harbour skyline. The cards cover the middle of the screen, so the picture keeps its detail low."""

import pathlib
import random

from picture import Picture

FOLDER = pathlib.Path(__file__).resolve().parents[2] / "content/bundles/homescreen-backgrounds"
WIDTH, HEIGHT = 1280, 720


def snowy_night():
    picture = Picture(WIDTH, HEIGHT)
    bands = ["0b1530", "101c3a", "152445", "1b2c50", "22355b", "2a3f66"]
    for i, color in enumerate(bands):
        top = HEIGHT * 0.62 * i / len(bands)
        picture.fill([(0, top), (WIDTH, top), (WIDTH, HEIGHT), (0, HEIGHT)], color)
    picture.fill([(1040, 90), (1100, 90), (1100, 150), (1040, 150)], "dfe6f2")
    picture.fill([(1058, 80), (1110, 80), (1110, 140), (1058, 140)], bands[0])
    rng = random.Random(7)
    x = 0
    while x < WIDTH:
        width = rng.randint(50, 120)
        top = HEIGHT * rng.uniform(0.38, 0.6)
        picture.fill([(x, top), (x + width, top), (x + width, HEIGHT), (x, HEIGHT)], "0a1024")
        picture.fill([(x, top), (x + width, top), (x + width, top + 6), (x, top + 6)], "c9d4e6")
        for wy in range(int(top) + 20, HEIGHT - 140, 28):
            for wx in range(x + 10, x + width - 14, 22):
                if rng.random() < 0.35:
                    picture.fill([(wx, wy), (wx + 9, wy), (wx + 9, wy + 12), (wx, wy + 12)], "e8c66a")
        x += width + rng.randint(0, 12)
    picture.fill([(0, HEIGHT - 120), (WIDTH, HEIGHT - 140), (WIDTH, HEIGHT), (0, HEIGHT)], "d5deec")
    for _ in range(260):
        fx, fy, size = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT - 130), rng.choice([2, 3, 4])
        picture.fill([(fx, fy), (fx + size, fy), (fx + size, fy + size), (fx, fy + size)], "eef2f8")
    return picture


if __name__ == "__main__":
    FOLDER.mkdir(exist_ok=True)
    snowy_night().save(FOLDER / "bg-test.png")
