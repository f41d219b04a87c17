#!/usr/bin/env python3
"""Draws the subscriptions' pictures: the home card's three states, the acquisition popup's light, strip and arrows, and
the backgrounds of the offers' option buttons."""

import math
import pathlib

from picture import Picture

BUNDLES = pathlib.Path(__file__).resolve().parents[2] / "content/bundles"
RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "content/resources"


def ring(x, y, radius, corners=40, turn=0.0):
    angles = (turn + math.tau * i / corners for i in range(corners))
    return [(x + radius * math.sin(a), y - radius * math.cos(a)) for a in angles]


def crown(picture, x, y, size, color, shade):
    w, h = size, size * 0.7
    points = [(x - w / 2, y + h / 2), (x - w / 2, y - h / 4), (x - w / 4, y + h / 8), (x, y - h / 2),
              (x + w / 4, y + h / 8), (x + w / 2, y - h / 4), (x + w / 2, y + h / 2)]
    picture.fill([(px + size * 0.04, py + size * 0.05) for px, py in points], shade)
    picture.fill(points, color)
    for gx in (-w / 2, 0, w / 2):
        picture.fill(ring(x + gx, y - h / 2 + (0 if gx == 0 else h / 4), size * 0.07), "fff0a8")


def card(name, background, rim, jewel):
    picture = Picture(256, 256)
    picture.fill(ring(128, 128, 118, 64), rim)
    picture.fill(ring(128, 128, 104, 64), background)
    crown(picture, 128, 132, 120, jewel, "3a2a08")
    picture.save(BUNDLES / "subscription-slot-images" / f"{name}.png")


def acquisition():
    folder = BUNDLES / "subscription-acquisition-popup-visual-assets"
    light = Picture(256, 256)
    for i in range(12):
        light.fill([(128, 128)] + ring(128, 128, 128, 24, i * math.tau / 12)[0:2], "ffd95a" if i % 2 else "f2b22c")
    light.save(folder / "backLightSprite.png")
    strip = Picture(512, 64)
    strip.fill([(0, 8), (512, 8), (496, 56), (16, 56)], "1e2a37")
    strip.fill([(0, 8), (512, 8), (508, 14), (4, 14)], "ff8f00")
    strip.save(folder / "stripSprite.png")
    for name, color in (("blackArrow", "121922"), ("whiteArrow", "ffffff")):
        arrow = Picture(64, 32)
        arrow.fill([(0, 4), (40, 4), (64, 16), (40, 28), (0, 28), (20, 16)], color)
        arrow.save(folder / f"{name}.png")


def rounded(x0, y0, x1, y1, r):
    points = []
    for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(7):
            a = math.radians(start + 15 * i)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def option_button(name, rim, fill, width):
    """A 48-pixel square drawn for nine-slicing with a border of 12 pixels."""
    picture = Picture(48, 48)
    picture.fill(rounded(0, 0, 48, 48, 10), rim)
    picture.fill(rounded(width, width, 48 - width, 48 - width, 10 - width), fill)
    picture.save(RESOURCES / "subscriptions" / f"{name}.png")


if __name__ == "__main__":
    for sub in ("subscription-slot-images", "subscription-acquisition-popup-visual-assets"):
        (BUNDLES / sub).mkdir(parents=True, exist_ok=True)
    card("subscription-default-slot-sprite", "2b3a4c", "5a6b7c", "b8c4d0")
    card("subscription-slot-sprite", "3a2a08", "f2b22c", "ffd95a")
    card("subscription-plus-slot-sprite", "241033", "c07cff", "ff8f00")
    acquisition()
    option_button("bg-button-transparent-active", "ff8f00", "3a2a10", 3)
    option_button("bg-button-transparent-activated", "ff8f00", "3a2a10", 3)
    option_button("bg-button-transparent-inactive", "4a5b6c", "1e2a37", 2)
    option_button("ButtonOrange", "c86a00", "ff8f00", 2)
    option_button("ButtonGrayDark", "3a4756", "2b3a4c", 2)
