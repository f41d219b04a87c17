#!/usr/bin/env python3
"""Draws the faces of the events hub's boost-popup buttons: buy in yellow, equip in orange, upgrade and maxed in green."""

import pathlib

from picture import Picture
from subscriptions import rounded

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "content/resources"


def face(name, rim, fill, shine):
    """A 48-pixel square drawn for nine-slicing with a border of 12 pixels: a rim, the face, a lighter upper half."""
    picture = Picture(48, 48)
    picture.fill(rounded(0, 0, 48, 48, 10), rim)
    picture.fill(rounded(2, 2, 46, 46, 8), fill)
    picture.fill(rounded(2, 2, 46, 24, 8), shine)
    picture.save(RESOURCES / "liveevents" / f"{name}.png")


if __name__ == "__main__":
    face("BoostButtonYellow", "8a6410", "e0a81e", "f2c23a")
    face("BoostButtonOrange", "8a4a08", "e07a12", "f29432")
    face("BoostButtonGreen", "2a6a2e", "3fa14a", "55b85e")
