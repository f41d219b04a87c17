#!/usr/bin/env python3
"""Draws a small flag for each country that players and squads can name (content/resources/clans/flags/).

Each is the flag's plain shape at 60 by 40: its bands, crosses, discs and stars, without emblems or lettering."""

import math
import re
from pathlib import Path

from picture import Picture

ROOT = Path(__file__).resolve().parents[2]
FOLDER = ROOT / "content/resources/Textures/Flags"
WIDTH, HEIGHT = 60, 40

WHITE, BLACK = "ffffff", "000000"


class Flag:
    def __init__(self):
        self.picture = Picture(WIDTH, HEIGHT)

    def rect(self, left, top, right, bottom, color):
        self.picture.fill([(left, top), (right, top), (right, bottom), (left, bottom)], color)
        return self

    def poly(self, points, color):
        self.picture.fill(points, color)
        return self

    def rows(self, *colors, weights=None, left=0, right=WIDTH, top=0, bottom=HEIGHT):
        weights = weights or [1] * len(colors)
        total, at = sum(weights), top
        for color, weight in zip(colors, weights):
            height = (bottom - top) * weight / total
            self.rect(left, at, right, at + height, color)
            at += height
        return self

    def columns(self, *colors, weights=None):
        weights = weights or [1] * len(colors)
        total, at = sum(weights), 0
        for color, weight in zip(colors, weights):
            width = WIDTH * weight / total
            self.rect(at, 0, at + width, HEIGHT, color)
            at += width
        return self

    def disc(self, x, y, radius, color, start=0, end=360):
        steps = 40
        points = [(x + radius * math.cos(math.radians(start + (end - start) * i / steps)),
                   y + radius * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        if end - start < 360:
            points.append((x, y))
        return self.poly(points, color)

    def star(self, x, y, radius, color, points=5, turn=-90):
        corners = []
        for i in range(points * 2):
            length = radius if i % 2 == 0 else radius * 0.4
            angle = math.radians(turn + 180 * i / points)
            corners.append((x + length * math.cos(angle), y + length * math.sin(angle)))
        return self.poly(corners, color)

    def crescent(self, x, y, radius, color, field, shift):
        return self.disc(x, y, radius, color).disc(x + shift, y, radius * 0.82, field)

    def nordic(self, field, cross, inner=None):
        self.rect(0, 0, WIDTH, HEIGHT, field)
        self.rect(16, 0, 26, HEIGHT, cross).rect(0, 15, WIDTH, 25, cross)
        if inner:
            self.rect(18.5, 0, 23.5, HEIGHT, inner).rect(0, 17.5, WIDTH, 22.5, inner)
        return self

    def band(self, a, b, width, color):
        """A straight band of that width from point a to point b."""
        (ax, ay), (bx, by) = a, b
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
        return self.poly([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], color)

    def union(self, right, bottom):
        """The British union in the rectangle from the top left corner."""
        self.rect(0, 0, right, bottom, "012169")
        self.band((0, 0), (right, bottom), bottom * 0.2, WHITE).band((0, bottom), (right, 0), bottom * 0.2, WHITE)
        self.band((0, 0), (right, bottom), bottom * 0.07, "c8102e").band((0, bottom), (right, 0), bottom * 0.07, "c8102e")
        self.rect(right * 0.42, 0, right * 0.58, bottom, WHITE).rect(0, bottom * 0.36, right, bottom * 0.64, WHITE)
        return self.rect(right * 0.45, 0, right * 0.55, bottom, "c8102e").rect(0, bottom * 0.4, right, bottom * 0.6, "c8102e")

    def save(self, code):
        self.picture.save(FOLDER / f"{code}.png")


def tricolour_rows(*colors):
    return Flag().rows(*colors)


def tricolour_columns(*colors):
    return Flag().columns(*colors)


def stripes(count, first, second):
    return Flag().rows(*[first if i % 2 == 0 else second for i in range(count)])


def draw_us():
    flag = stripes(13, "b22234", WHITE).rect(0, 0, 26, 40 * 7 / 13, "3c3b6e")
    for row in range(5):
        for column in range(6 if row % 2 == 0 else 5):
            flag.star(2.5 + column * 4.2 + (2.1 if row % 2 else 0), 2.6 + row * 4.6, 1.5, WHITE)
    return flag


def draw_gb():
    return Flag().union(WIDTH, HEIGHT)


def draw_au(stars="ffffff"):
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "012169").union(30, 20)
    flag.star(15, 31, 4.5, stars, points=7)
    for x, y in [(45, 8), (38, 19), (52, 17), (45, 33)]:
        flag.star(x, y, 2.6, stars, points=7)
    return flag


def draw_nz():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "012169").union(30, 20)
    for x, y in [(46, 8), (40, 19), (52, 17), (46, 32)]:
        flag.star(x, y, 3.2, WHITE).star(x, y, 2.2, "c8102e")
    return flag


def draw_gr():
    flag = stripes(9, "0d5eaf", WHITE).rect(0, 0, 22, 22.2, "0d5eaf")
    return flag.rect(8.8, 0, 13.2, 22.2, WHITE).rect(0, 8.9, 22, 13.3, WHITE)


def draw_my():
    flag = stripes(14, "cc0001", WHITE).rect(0, 0, 30, 23, "010066")
    return flag.crescent(10, 11.5, 8, "ffcc00", "010066", 2.6).star(21, 11.5, 5, "ffcc00", points=14)


def draw_za():
    flag = Flag().rows("e03c31", WHITE, "007749", WHITE, "001489", weights=[12, 2, 8, 2, 12])
    flag.poly([(0, 3), (24, 20), (0, 37)], WHITE).poly([(0, 6), (20, 20), (0, 34)], "ffb612")
    return flag.poly([(0, 9), (16, 20), (0, 31)], BLACK)


def draw_kr():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, WHITE)
    flag.disc(30, 20, 10, "0047a0", 0, 180).disc(30, 20, 10, "cd2e3a", 180, 360)
    flag.disc(25, 20, 5, "cd2e3a", 0, 180).disc(35, 20, 5, "0047a0", 180, 360)
    for x, y, turn in [(12, 9, 34), (48, 9, -34), (12, 31, -34), (48, 31, 34)]:
        for offset in (-2.4, 0, 2.4):
            dx, dy = math.cos(math.radians(turn)) * offset, math.sin(math.radians(turn)) * offset
            angle = math.radians(turn + 90)
            ex, ey = math.cos(angle) * 5, math.sin(angle) * 5
            flag.band((x + dx - ex, y + dy - ey), (x + dx + ex, y + dy + ey), 1.4, BLACK)
    return flag


def draw_th():
    return Flag().rows("a51931", WHITE, "2d2a4a", WHITE, "a51931", weights=[1, 1, 2, 1, 1])


def draw_in():
    flag = tricolour_rows("ff9933", WHITE, "138808")
    return flag.disc(30, 20, 5.5, "000080").disc(30, 20, 4.4, WHITE).disc(30, 20, 1.2, "000080")


def draw_il():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, WHITE).rect(0, 4, WIDTH, 10, "0038b8").rect(0, 30, WIDTH, 36, "0038b8")
    for turn in (-90, 90):
        corners = [(30 + 8 * math.cos(math.radians(turn + 120 * i)), 20 + 8 * math.sin(math.radians(turn + 120 * i)))
                   for i in range(3)]
        flag.poly(corners, "0038b8")
    for turn in (-90, 90):
        corners = [(30 + 5.6 * math.cos(math.radians(turn + 120 * i)), 20 + 5.6 * math.sin(math.radians(turn + 120 * i)))
                   for i in range(3)]
        flag.poly(corners, WHITE)
    return flag


def draw_ca():
    flag = Flag().columns("ff0000", WHITE, "ff0000", weights=[1, 2, 1])
    leaf = [(30, 8), (32, 12), (35, 11), (34, 17), (38, 14), (39, 17), (42, 16), (40, 21), (42, 22), (35, 27),
            (36, 29), (31, 28), (31, 33), (29, 33), (29, 28), (24, 29), (25, 27), (18, 22), (20, 21), (18, 16),
            (21, 17), (22, 14), (26, 17), (25, 11), (28, 12)]
    return flag.poly(leaf, "ff0000")


def draw_ar():
    return tricolour_rows("74acdf", WHITE, "74acdf").star(30, 20, 4.5, "f6b40e", points=16).disc(30, 20, 3, "f6b40e")


def draw_br():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "009c3b").poly([(30, 4), (56, 20), (30, 36), (4, 20)], "ffdf00")
    return flag.disc(30, 20, 9, "002776").band((21.5, 18), (38.5, 22), 2, WHITE)


def draw_cl():
    flag = Flag().rows(WHITE, "d52b1e").rect(0, 0, 20, 20, "0039a6")
    return flag.star(10, 10, 5, WHITE)


def draw_cz():
    return Flag().rows(WHITE, "d7141a").poly([(0, 0), (30, 20), (0, 40)], "11457e")


def draw_eg():
    return tricolour_rows("ce1126", WHITE, BLACK).disc(30, 20, 4, "c09300")


def draw_mx():
    return tricolour_columns("006847", WHITE, "ce1126").disc(30, 20, 5, "8c5a2b").disc(30, 21, 3, "6b8e23")


def draw_ma():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "c1272d").star(30, 21, 10, "006233")
    return flag.star(30, 21, 7, "c1272d")


def draw_pk():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "01411c").rect(0, 0, 15, HEIGHT, WHITE)
    return flag.crescent(37, 21, 11, WHITE, "01411c", 3.5).star(43, 15, 4, WHITE, turn=-60)


def draw_ph():
    flag = Flag().rows("0038a8", "ce1126").poly([(0, 0), (34, 20), (0, 40)], WHITE)
    flag.star(11, 20, 5.5, "fcd116", points=8).disc(11, 20, 3.5, "fcd116")
    for x, y in [(4, 5), (4, 35), (26, 20)]:
        flag.star(x, y, 2, "fcd116")
    return flag


def draw_pt():
    flag = Flag().columns("006600", "ff0000", weights=[2, 3])
    return flag.disc(24, 20, 8, "ffe900").disc(24, 20, 5.5, "ff0000").disc(24, 20, 4, WHITE)


def draw_pr():
    flag = stripes(5, "ed0000", WHITE).poly([(0, 0), (30, 20), (0, 40)], "0050f0")
    return flag.star(10, 20, 5, WHITE)


def draw_sa():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "006c35")
    for x in range(14, 48, 6):
        flag.rect(x, 11, x + 4, 20, WHITE)
    return flag.rect(14, 25, 46, 27, WHITE).poly([(46, 24), (50, 26), (46, 28)], WHITE)


def draw_sg():
    flag = Flag().rows("ef3340", WHITE).crescent(12, 10, 7, WHITE, "ef3340", 2.8)
    for i in range(5):
        angle = math.radians(-90 + 72 * i)
        flag.star(19 + 4.2 * math.cos(angle), 10 + 4.2 * math.sin(angle), 1.6, WHITE)
    return flag


def draw_ch():
    return Flag().rect(0, 0, WIDTH, HEIGHT, "d52b1e").rect(26, 8, 34, 32, WHITE).rect(18, 16, 42, 24, WHITE)


def draw_tr():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "e30a17").crescent(22, 20, 10, WHITE, "e30a17", 2.6)
    return flag.star(33, 20, 4.5, WHITE, turn=180)


def draw_ae():
    return Flag().rows("00732f", WHITE, BLACK).rect(0, 0, 15, HEIGHT, "ff0000")


def draw_ve():
    flag = tricolour_rows("ffcc00", "00247d", "cf142b")
    for i in range(8):
        angle = math.radians(200 + 140 * i / 7)
        flag.star(30 + 10 * math.cos(angle), 25 + 10 * math.sin(angle), 1.6, WHITE)
    return flag


def draw_vn():
    return Flag().rect(0, 0, WIDTH, HEIGHT, "da251d").star(30, 21, 11, "ffff00")


def draw_cn():
    flag = Flag().rect(0, 0, WIDTH, HEIGHT, "ee1c25").star(10, 10, 6, "ffff00")
    for x, y in [(20, 4), (24, 8), (24, 14), (20, 18)]:
        flag.star(x, y, 2, "ffff00")
    return flag


def draw_jp():
    return Flag().rect(0, 0, WIDTH, HEIGHT, WHITE).disc(30, 20, 12, "bc002d")


def draw_ke():
    flag = Flag().rows(BLACK, WHITE, "bb0000", WHITE, "006600", weights=[6, 1, 6, 1, 6])
    return flag.poly([(30, 6), (35, 20), (30, 34), (25, 20)], "bb0000").rect(29, 8, 31, 32, WHITE)


DRAWN = {
    "AE": draw_ae, "AR": draw_ar, "AU": draw_au, "BR": draw_br, "CA": draw_ca, "CH": draw_ch, "CL": draw_cl,
    "CN": draw_cn, "CZ": draw_cz, "EG": draw_eg, "GB": draw_gb, "GR": draw_gr, "IL": draw_il, "IN": draw_in,
    "JP": draw_jp, "KE": draw_ke, "KR": draw_kr, "MA": draw_ma, "MX": draw_mx, "MY": draw_my, "NZ": draw_nz,
    "PH": draw_ph, "PK": draw_pk, "PR": draw_pr, "PT": draw_pt, "SA": draw_sa, "SG": draw_sg, "TH": draw_th,
    "TR": draw_tr, "US": draw_us, "VE": draw_ve, "VN": draw_vn, "ZA": draw_za,
}

ROWS = {
    "AT": ("ed2939", WHITE, "ed2939"), "CO": ("fcd116", "fcd116", "003893", "ce1126"), "DE": (BLACK, "dd0000", "ffce00"),
    "ES": ("aa151b", "f1bf00", "f1bf00", "aa151b"), "HU": ("ce2939", WHITE, "477050"), "ID": ("ce1126", WHITE),
    "NL": ("ae1c28", WHITE, "21468b"), "PL": (WHITE, "dc143c"), "RU": (WHITE, "0039a6", "d52b1e"),
    "UA": ("0057b7", "ffd700"),
}

COLUMNS = {
    "BE": (BLACK, "fdda24", "ef3340"), "FR": ("0055a4", WHITE, "ef4135"), "IE": ("169b62", WHITE, "ff883e"),
    "IT": ("009246", WHITE, "ce2b37"), "NG": ("008751", WHITE, "008751"), "PE": ("d91023", WHITE, "d91023"),
    "RO": ("002b7f", "fcd116", "ce1126"),
}

NORDIC = {
    "DK": ("c8102e", WHITE), "FI": (WHITE, "002f6c"), "NO": ("ba0c2f", WHITE, "00205b"), "SE": ("006aa7", "fecc00"),
}


def draw(code):
    if code in DRAWN:
        return DRAWN[code]()
    if code in ROWS:
        return Flag().rows(*ROWS[code])
    if code in COLUMNS:
        return Flag().columns(*COLUMNS[code])
    if code in NORDIC:
        return Flag().nordic(*NORDIC[code])
    raise SystemExit(f"No flag is drawn for {code}")


if __name__ == "__main__":
    codes = []
    for country in sorted((ROOT / "content/resources/clans/flags").glob("*.json")):
        codes += re.findall(r'"_countryCode":\s*"([A-Z]{2})"', country.read_text())
    FOLDER.mkdir(parents=True, exist_ok=True)
    for code in codes:
        draw(code).save(code)
