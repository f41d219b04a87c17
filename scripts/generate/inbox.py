#!/usr/bin/env python3
"""Paints the portraits of the inbox's senders: those that the stand-in's news point to, and the boss, whom a card
shows when its message names no picture of its own."""

from lowpoly import CONTENT
from picture import Picture

SIZE = 128


def scaled(points):
    return [(x * SIZE / 100, y * SIZE / 100) for x, y in points]


def shade(colour, factor):
    channels = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "".join(f"{max(0, min(255, round(c * factor))):02x}" for c in channels)


def rectangle(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


def portrait(path, background, skin, hair, jacket, shirt, *, beard=None, headset=None, glasses=False, tie=None,
             bald=False, long_hair=False):
    picture = Picture(SIZE, SIZE)
    fill = lambda points, colour: picture.fill(scaled(points), colour.lstrip("#") if colour.startswith("#") else colour)
    fill(rectangle(0, 0, 100, 100), background)
    fill(rectangle(0, 70, 100, 100), shade(background, 0.8))
    if long_hair:
        fill([(28, 30), (36, 16), (64, 16), (72, 30), (76, 76), (24, 76)], hair)
    # Shoulders, the shirt's opening and the neck.
    fill([(4, 100), (10, 82), (30, 71), (70, 71), (90, 82), (96, 100)], jacket)
    fill([(40, 71), (50, 90), (60, 71)], shirt)
    if tie:
        fill([(47, 74), (53, 74), (55, 96), (50, 100), (45, 96)], tie)
    fill(rectangle(43, 56, 57, 74), shade(skin, 0.82))
    # The face, lit from the left.
    fill([(36, 22), (64, 22), (70, 36), (68, 54), (58, 65), (42, 65), (32, 54), (30, 36)], skin)
    fill([(50, 22), (64, 22), (70, 36), (68, 54), (58, 65), (50, 65)], shade(skin, 0.92))
    fill([(30, 38), (33, 38), (33, 48), (30, 46)], shade(skin, 0.85))
    fill([(67, 38), (70, 38), (70, 46), (67, 48)], shade(skin, 0.8))
    if beard:
        fill([(32, 50), (38, 56), (62, 56), (68, 50), (66, 58), (58, 68), (42, 68), (34, 58)], beard)
        fill([(43, 57), (57, 57), (55, 60), (45, 60)], shade(skin, 0.7))
    else:
        fill(rectangle(44, 56, 56, 58), shade(skin, 0.62))
    # Hair over the brow, or the shine of a bald head.
    if bald:
        fill([(38, 24), (46, 21), (44, 25)], shade(skin, 1.12))
    else:
        fill([(30, 36), (31, 24), (38, 15), (50, 12), (62, 15), (69, 24), (70, 36), (66, 27), (50, 24), (34, 27)], hair)
    # Brows, eyes and nose.
    fill(rectangle(38, 35, 46, 37), shade(hair if not bald else "#3a2c22", 0.9))
    fill(rectangle(54, 35, 62, 37), shade(hair if not bald else "#3a2c22", 0.9))
    if glasses:
        fill(rectangle(36, 38, 48, 45), "15171b")
        fill(rectangle(52, 38, 64, 45), "15171b")
        fill(rectangle(48, 40, 52, 42), "15171b")
        fill(rectangle(38, 39, 42, 41), "5a6470")
    else:
        fill(rectangle(40, 40, 45, 43), "1c1d22")
        fill(rectangle(55, 40, 60, 43), "1c1d22")
    fill([(50, 41), (53, 51), (48, 51)], shade(skin, 0.78))
    if headset:
        fill([(28, 30), (32, 14), (50, 8), (68, 14), (72, 30), (68, 30), (64, 17), (50, 12), (36, 17), (32, 30)], headset)
        fill(rectangle(26, 34, 33, 48), headset)
        fill([(30, 46), (33, 46), (46, 58), (44, 60)], headset)
        fill(rectangle(43, 57, 48, 61), headset)
    path.parent.mkdir(parents=True, exist_ok=True)
    picture.save(path)


def main():
    served = CONTENT / "backend" / "inbox"
    # The news of the season come from the Nest's keeper, an old hand with a grey beard.
    portrait(served / "portrait_dezive.png", "#2f5d62", "#d9a27a", "#8e8a84", "#3b3f46", "#c9c4b4", beard="#9d9992")
    # The arena's news from the operations desk, on its headset.
    portrait(served / "portrait_ops.png", "#29476b", "#a86f4c", "#1d1a19", "#4a5240", "#6f7a5c", headset="#23262b",
             long_hair=True)
    # The boss who hands out the contracts, in his dark suit and glasses.
    portrait(CONTENT / "resources" / "leaderboards" / "inbox" / "BossPortrait.png", "#6b2a25", "#e0ad88", "#1d1a19",
             "#202228", "#eeeeea", glasses=True, tie="#8c1420", bald=True)


if __name__ == "__main__":
    main()
