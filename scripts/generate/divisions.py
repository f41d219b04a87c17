#!/usr/bin/env python3
"""Draws the five division symbols of the older leagues, the numerals I to V: white, for the league's tint, in a dark
rim, so that a numeral tinted as the league's emblem still stands out on it."""

from pathlib import Path

from picture import Picture

FOLDER = Path(__file__).resolve().parents[2] / "content/resources/Leagues/Divisions"
SIZE = 64
RIM = "1a2028"
# How far the rim reaches out of a stroke, in the grid's units.
RIM_WIDTH = 1.2
# The strokes of each numeral on a grid of 24 by 24, y down: the same shapes as the theme's division sprites.
NUMERALS = {
    1: [[(10, 4), (14, 4), (14, 20), (10, 20)]],
    2: [[(6, 4), (10, 4), (10, 20), (6, 20)], [(14, 4), (18, 4), (18, 20), (14, 20)]],
    3: [[(3, 4), (7, 4), (7, 20), (3, 20)], [(10, 4), (14, 4), (14, 20), (10, 20)], [(17, 4), (21, 4), (21, 20), (17, 20)]],
    4: [[(2, 4), (6, 4), (6, 20), (2, 20)], [(8, 4), (12, 4), (15, 15), (18, 4), (22, 4), (17, 20), (13, 20)]],
    5: [[(5, 4), (9, 4), (12, 15), (15, 4), (19, 4), (14, 20), (10, 20)]],
}


def main():
    FOLDER.mkdir(parents=True, exist_ok=True)
    scale = SIZE / 24
    for number, strokes in NUMERALS.items():
        picture = Picture(SIZE, SIZE)
        # The rim: each stroke painted dark a little way off in eight directions, then the stroke itself over it.
        offsets = [(dx * RIM_WIDTH, dy * RIM_WIDTH) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
        for stroke in strokes:
            for dx, dy in offsets:
                picture.fill([((x + dx) * scale, (y + dy) * scale) for x, y in stroke], RIM)
        for stroke in strokes:
            picture.fill([(x * scale, y * scale) for x, y in stroke], "ffffff")
        picture.save(FOLDER / f"{number}.png")


if __name__ == "__main__":
    main()
