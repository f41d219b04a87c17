#!/usr/bin/env python3
"""Draws the event pictures that the live events' configuration names and that the game's own content lacked: the hub
cards of the squad showdown ("event-squad"), the zivaz-aru cup ("event-zivazaru") and the head hunters
("event-headhunters"), the home events card's pictures of the head hunters and the zivaz-aru events (in
"event-slot-image-data", by kind of event), and the events' mini card of the hamburger menu ("events-hub-slot"). A hub
card shows the middle band of its picture, so each keeps its subject there."""

import math
import pathlib

from picture import Picture
from squad_wars_slot import blade, shield

BUNDLES = pathlib.Path(__file__).resolve().parents[2] / "content/bundles"
CARD = (400, 250)
SLOT = (400, 320)


def mix(top, bottom, t):
    a, b = bytes.fromhex(top), bytes.fromhex(bottom)
    return bytes(round(x + (y - x) * t) for x, y in zip(a, b)).hex()


def sky(picture, top, bottom, band=2):
    """A colour that runs from the top to the bottom, in bands too thin to see."""
    for y in range(0, picture.height, band):
        t = y / max(picture.height - 1, 1)
        picture.fill([(0, y), (picture.width, y), (picture.width, y + band), (0, y + band)], mix(top, bottom, t))


def hills(picture, base, height, color, waves=2.0, phase=0.0):
    w = picture.width
    points = [(0, picture.height)]
    for i in range(41):
        x = w * i / 40
        points.append((x, base - height * (0.5 + 0.5 * math.sin(phase + waves * math.tau * i / 40))))
    points.append((w, picture.height))
    picture.fill(points, color)


def disc(x, y, radius, corners=48):
    return [(x + radius * math.cos(math.tau * i / corners), y + radius * math.sin(math.tau * i / corners))
            for i in range(corners)]


def ring(picture, x, y, outer, inner, color, corners=64):
    """A ring as thin wedges between two circles."""
    for i in range(corners):
        a, b = math.tau * i / corners, math.tau * (i + 1) / corners
        picture.fill([(x + outer * math.cos(a), y + outer * math.sin(a)), (x + outer * math.cos(b), y + outer * math.sin(b)),
                      (x + inner * math.cos(b), y + inner * math.sin(b)), (x + inner * math.cos(a), y + inner * math.sin(a))],
                     color)


def star(x, y, outer, inner, turn=-math.pi / 2):
    return [(x + (outer if i % 2 == 0 else inner) * math.cos(turn + math.pi * i / 5),
             y + (outer if i % 2 == 0 else inner) * math.sin(turn + math.pi * i / 5)) for i in range(10)]


def sparks(picture, count, seed, color, top, bottom):
    """Small lights scattered over the sky, the same for the same seed."""
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**31
        x = state % picture.width
        state = (state * 1103515245 + 12345) % 2**31
        y = top + state % max(bottom - top, 1)
        size = 1 + state % 3
        picture.fill([(x - size, y), (x, y - size), (x + size, y), (x, y + size)], color)


def rays(picture, cx, cy, length, color, count=12):
    """The cup's rays: thin wedges from its middle, each a little under half of its turn."""
    for i in range(count):
        a, b = math.tau * i / count, math.tau * (i + 0.45) / count
        picture.fill([(cx, cy), (cx + length * math.cos(a), cy + length * math.sin(a)),
                      (cx + length * math.cos(b), cy + length * math.sin(b))], color)


def squad_scene(picture, cx, top, size, shade):
    """Two squads' shields face each other over crossed swords."""
    for x, rim, inside in ((cx - size * 0.62, "1f9bff", "0d3050"), (cx + size * 0.62, "e04848", "5c1a1a")):
        picture.fill(shield(x + 4, top + 5, size), shade)
        picture.fill(shield(x, top, size), rim)
        picture.fill(shield(x, top + size * 0.15, size * 0.7), inside)
    for turn in (-0.6, 0.6):
        for part in blade(cx - size * 0.7 * math.sin(turn), top + size * 1.55, size * 1.75, turn):
            picture.fill(part, "d7dee6")


def trophy(picture, cx, top, size, gold, shade, dark):
    """A cup on its foot, its handles out to both sides and a star on its bowl."""
    w, h = size, size * 1.25
    bowl = [(cx - w / 2, top)]
    for i in range(13):
        a = math.pi * i / 12
        bowl.append((cx - w / 2 * math.cos(a), top + h * 0.28 + h * 0.28 * math.sin(a)))
    bowl.append((cx + w / 2, top))
    for side in (-1, 1):
        picture.fill([(cx + side * (w / 2 - 2), top + h * 0.06), (cx + side * (w / 2 + w * 0.2), top + h * 0.06),
                      (cx + side * (w / 2 + w * 0.2), top + h * 0.3), (cx + side * w * 0.32, top + h * 0.5),
                      (cx + side * w * 0.3, top + h * 0.42), (cx + side * (w / 2 + w * 0.1), top + h * 0.26),
                      (cx + side * (w / 2 + w * 0.1), top + h * 0.14), (cx + side * (w / 2 - 2), top + h * 0.14)], shade)
    picture.fill([(x + 5, y + 6) for x, y in bowl], dark)
    picture.fill(bowl, gold)
    picture.fill([(cx - w / 2, top), (cx + w / 2, top), (cx + w / 2 - 4, top + h * 0.07), (cx - w / 2 + 4, top + h * 0.07)],
                 "fff0a8")
    picture.fill([(cx - w * 0.08, top + h * 0.55), (cx + w * 0.08, top + h * 0.55), (cx + w * 0.1, top + h * 0.78),
                  (cx - w * 0.1, top + h * 0.78)], shade)
    picture.fill([(cx - w * 0.3, top + h * 0.78), (cx + w * 0.3, top + h * 0.78), (cx + w * 0.36, top + h * 0.9),
                  (cx - w * 0.36, top + h * 0.9)], gold)
    picture.fill([(cx - w * 0.4, top + h * 0.9), (cx + w * 0.4, top + h * 0.9), (cx + w * 0.4, top + h),
                  (cx - w * 0.4, top + h)], shade)
    picture.fill(star(cx, top + h * 0.3, w * 0.17, w * 0.07), "fff0a8")


def head_in_sight(picture, cx, cy, radius, line, glow):
    """A head and shoulders in the middle of a scope's rings, the mark on the head."""
    head = radius * 0.3
    top = cy - radius * 0.08
    shoulders = [(cx + radius * 0.8 * math.cos(a), cy + radius * 0.97 - radius * 0.62 * math.sin(a))
                 for a in (math.pi * i / 24 for i in range(25))]
    picture.fill(shoulders, line)
    picture.fill([(cx - head * 0.5, top + head * 0.7), (cx + head * 0.5, top + head * 0.7),
                  (cx + head * 0.6, cy + radius * 0.45), (cx - head * 0.6, cy + radius * 0.45)], line)
    picture.fill(disc(cx, top, head), line)
    ring(picture, cx, cy, radius, radius - 7, line)
    ring(picture, cx, top, head * 0.5, head * 0.5 - 4, glow)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        near, far = radius * 0.55, radius * 1.25
        x0, y0, x1, y1 = cx + dx * near, cy + dy * near, cx + dx * far, cy + dy * far
        half = 2
        picture.fill([(x0 - half * abs(dy), y0 - half * abs(dx)), (x1 - half * abs(dy), y1 - half * abs(dx)),
                      (x1 + half * abs(dy), y1 + half * abs(dx)), (x0 + half * abs(dy), y0 + half * abs(dx))], line)


def squad_card():
    picture = Picture(*CARD)
    sky(picture, "1f9bff", "0a1e36")
    sparks(picture, 40, 7, "9fd3ff", 6, 120)
    # Floodlights over the arena, from both sides.
    picture.fill([(60, 0), (120, 0), (240, 230), (200, 230)], "2b93e6")
    picture.fill([(420, 0), (360, 0), (240, 230), (280, 230)], "2b93e6")
    hills(picture, 214, 16, "0a1626", waves=1.5, phase=1.0)
    # Right of the middle and low, clear of the squad badge in the card's upper left.
    squad_scene(picture, 240, 64, 66, "06101c")
    picture.save(BUNDLES / "event-squad/card.png")


def zivaz_aru_card():
    picture = Picture(*CARD)
    sky(picture, "f4c75a", "6a4410")
    rays(picture, 200, 100, 420, "f7d47a")
    hills(picture, 220, 14, "3a2506", waves=1.0, phase=2.0)
    trophy(picture, 200, 50, 92, "ffcf3f", "c98d12", "5a3a08")
    for x, y, size in ((96, 60, 12), (310, 46, 9), (330, 128, 7), (76, 140, 8)):
        picture.fill(star(x, y, size, size * 0.42), "fff0a8")
    picture.save(BUNDLES / "event-zivazaru/card.png")


def head_hunters_card():
    picture = Picture(*CARD)
    sky(picture, "ff4f3a", "3a0c08")
    hills(picture, 220, 12, "1e0604", waves=1.5)
    head_in_sight(picture, 250, 118, 72, "1e0604", "ffe0a0")
    picture.save(BUNDLES / "event-headhunters/card.png")


def zivaz_aru_slot():
    picture = Picture(*SLOT)
    sky(picture, "f4c75a", "5a3a08")
    rays(picture, 260, 120, 460, "f7d47a")
    hills(picture, 290, 16, "3a2506", waves=1.0, phase=2.0)
    trophy(picture, 260, 40, 120, "ffcf3f", "c98d12", "5a3a08")
    picture.save(BUNDLES / "event-slot-image-data/EventSlotZivazAru.png")


def head_hunters_slot():
    picture = Picture(*SLOT)
    sky(picture, "ff4f3a", "3a0c08")
    hills(picture, 300, 14, "1e0604", waves=1.5)
    head_in_sight(picture, 260, 140, 92, "1e0604", "ffe0a0")
    picture.save(BUNDLES / "event-slot-image-data/EventSlotHeadHunters.png")


def mini_card():
    """The events' mini card of the hamburger menu: the kinds of event side by side on its right, dark on the left where
    its name stands."""
    picture = Picture(336, 112)
    sky(picture, "1e2a37", "121922")
    kinds = (("ff7800", "5a2a00"), ("a33cff", "2a1040"), ("2fd4ff", "0e4a66"), ("e8b339", "5a3a08"))
    for i, (light, dark) in enumerate(kinds):
        x = 238 + i * 28
        for y in range(0, 112, 2):
            picture.fill([(x - y * 0.15, y), (x + 28 - y * 0.15, y), (x + 28 - (y + 2) * 0.15, y + 2),
                          (x - (y + 2) * 0.15, y + 2)], mix(light, dark, y / 111))
    # One mark of each: the scope's rings, the moon, the snow, the cup's star.
    ring(picture, 244, 56, 9, 6.5, "2a1200")
    picture.fill(disc(272, 52, 8), "ffd27a")
    for x, y in ((296, 44), (304, 58), (295, 68), (306, 76)):
        picture.fill(disc(x, y, 2.5, 12), "f4fbff")
    picture.fill(star(328, 60, 9, 4), "fff0a8")
    picture.save(BUNDLES / "events-hub-slot/EventsHubMiniCardPicture.png")


if __name__ == "__main__":
    for folder in ("event-squad", "event-zivazaru", "event-headhunters", "events-hub-slot"):
        (BUNDLES / folder).mkdir(exist_ok=True)
    squad_card()
    zivaz_aru_card()
    head_hunters_card()
    zivaz_aru_slot()
    head_hunters_slot()
    mini_card()
