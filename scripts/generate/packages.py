#!/usr/bin/env python3
"""Draws the pictures of the three packages: the starter's gift box, the veteran's supply crate and the elite's strongbox,
each with a share of what it holds in front of it."""

import pathlib

from currency_packs import coin, diamond, ring, token
from picture import Picture

OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "content/resources/packs/pictures"
WIDTH, HEIGHT = 256, 192


def box(picture, left, top, right, bottom, depth, front, side, lid):
    """A box seen a little from above and from the right: its lid, its right side and its front."""
    picture.fill([(left, top), (right, top), (right + depth, top - depth * 0.6), (left + depth, top - depth * 0.6)], lid)
    picture.fill([(right, top), (right + depth, top - depth * 0.6), (right + depth, bottom - depth * 0.6), (right, bottom)], side)
    picture.fill([(left, top), (right, top), (right, bottom), (left, bottom)], front)


def band(picture, points, color):
    picture.fill(points, color)


def starter():
    """A gift box tied with a ribbon, two coins and a diamond before it."""
    picture = Picture(WIDTH, HEIGHT)
    box(picture, 62, 74, 170, 162, 26, "2fa37f", "1d6e55", "5fd3ac")
    # The ribbon down the front and over the lid, and its bow.
    band(picture, [(106, 74), (126, 74), (126, 162), (106, 162)], "e94b5a")
    band(picture, [(106, 74), (126, 74), (152, 58), (132, 58)], "ff7482")
    band(picture, [(170, 110), (196, 94), (196, 104), (170, 120)], "b3323f")
    band(picture, [(116, 66), (86, 40), (82, 58), (108, 70)], "ff7482")
    band(picture, [(122, 66), (150, 36), (158, 52), (130, 70)], "e94b5a")
    picture.fill(ring(119, 66, 9, 20), "ffd1d6")
    coin(picture, 58, 160, 22)
    coin(picture, 88, 168, 20)
    diamond(picture, 196, 156, 22)
    return picture


def veteran():
    """A wooden supply crate with iron corners and a stencilled star, coins, diamonds and a token before it."""
    picture = Picture(WIDTH, HEIGHT)
    box(picture, 52, 66, 178, 158, 30, "8a6a3a", "5e4626", "b38d52")
    # Planks and the cross brace.
    for y in (88, 112, 136):
        band(picture, [(52, y), (178, y), (178, y + 3), (52, y + 3)], "6e532c")
    band(picture, [(52, 66), (66, 66), (178, 146), (178, 158), (164, 158), (52, 78)], "a27d45")
    # Iron corners.
    for x, y in ((52, 66), (166, 66), (52, 146), (166, 146)):
        band(picture, [(x, y), (x + 12, y), (x + 12, y + 12), (x, y + 12)], "3b3f45")
    # A stencilled star in the middle.
    inner = ring(115, 112, 8, 5, 0.6283)
    for i, tip in enumerate(ring(115, 112, 20, 5)):
        picture.fill([(115, 112), inner[i - 1], tip, inner[i]], "e8d9a8")
    coin(picture, 50, 164, 20)
    coin(picture, 76, 170, 18)
    token(picture, 196, 166, 16)
    diamond(picture, 214, 140, 20)
    diamond(picture, 176, 168, 16)
    return picture


def elite():
    """A dark strongbox bound in gold, its lid open on a heap of coins, diamonds on top and tokens beside it."""
    picture = Picture(WIDTH, HEIGHT)
    # The open lid, tilted back.
    picture.fill([(58, 70), (176, 70), (196, 34), (78, 34)], "2a2f3a")
    picture.fill([(66, 66), (170, 66), (186, 40), (84, 40)], "3c4454")
    # The heap inside.
    for x, y, r in ((86, 74, 16), (110, 68, 17), (136, 70, 16), (158, 76, 15), (98, 84, 15), (124, 80, 16), (150, 86, 14)):
        coin(picture, x, y, r)
    diamond(picture, 120, 56, 16)
    box(picture, 52, 84, 180, 160, 24, "262b36", "181c24", "3a4150")
    # Gold bands and the lock.
    for x in (52, 168):
        band(picture, [(x, 84), (x + 12, 84), (x + 12, 160), (x, 160)], "e2aa2c")
    band(picture, [(52, 96), (180, 96), (180, 104), (52, 104)], "c98a12")
    band(picture, [(102, 108), (130, 108), (130, 138), (102, 138)], "f2c14e")
    picture.fill(ring(116, 119, 5, 16), "3b2a08")
    band(picture, [(114, 120), (118, 120), (118, 130), (114, 130)], "3b2a08")
    token(picture, 200, 164, 16)
    token(picture, 222, 150, 14)
    diamond(picture, 44, 158, 20)
    coin(picture, 74, 172, 16)
    return picture


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    for name, draw in [("StarterPack", starter), ("MidGamePack", veteran), ("EndGamePack", elite)]:
        draw().save(OUTPUT / f"{name}.png")


if __name__ == "__main__":
    main()
