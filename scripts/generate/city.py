#!/usr/bin/env python3
"""Makes the two cities: for each a model, and a template that adds its colliders.

Both share one street plan, described in docs/missions.md: square blocks around a plaza at the origin, with a park to
its west, a depot to its east and a row of shops to its north. Missions look at it from the roofs to the south.
"""

import json
import math
import random
from dataclasses import dataclass

from lowpoly import CONTENT, Mesh, Model, add, rgb, scale, shade

BLOCK = 44
STREET = 12
PITCH = BLOCK + STREET
PAVEMENT = 4
ROAD_LEVEL = -0.08
STOREY = 3.2
UP = (0, 1, 0)
SOUTH, NORTH, WEST, EAST = (0, 0, -1), (0, 0, 1), (-1, 0, 0), (1, 0, 0)
WOOD, IRON, WHITE = rgb("#8a5f3c"), rgb("#39424c"), rgb("#f1efe8")


def colours(text):
    return [rgb(code) for code in text.split()]


@dataclass
class Look:
    name: str
    folder: str
    walls: list
    glass: list
    accents: list
    leaves: list
    road: tuple
    paving: tuple
    grass: tuple
    roof: tuple
    storeys: tuple
    seaside: bool = False


GREYWATER = Look(
    name="Greywater",
    folder="resources/cities",
    walls=colours("#b5654d #c9b79c #8fa3b0 #d8d2c4 #9c5a4a #7d8b96 #c79a68"),
    glass=colours("#35506b #3f6182 #2c4158 #6f97b8"),
    accents=colours("#c8443c #2f7f6f #e0a030 #3566a8"),
    leaves=colours("#4f8a45 #63a04c #3f7a48"),
    road=rgb("#4b4f57"),
    paving=rgb("#9c978c"),
    grass=rgb("#74a455"),
    roof=rgb("#7c7f85"),
    storeys=(4, 9),
)
PORT_SORREL = Look(
    name="PortSorrel",
    folder="bundles/SceneryPortSorrel/cities",
    walls=colours("#e3d9c4 #e2bd7e #d99873 #e6e0d4 #a6c4bc #dba88e"),
    glass=colours("#2f5f7a #28465c #3b7a8c"),
    accents=colours("#1f78a8 #d9583b #2d9a8a #e6b23a"),
    leaves=colours("#5c9440 #79a843"),
    road=rgb("#6d6660"),
    paving=rgb("#b9a583"),
    grass=rgb("#a3ae62"),
    roof=rgb("#a8563a"),
    storeys=(2, 4),
    seaside=True,
)


class Block:
    """One block's mesh and colliders, in the city's space."""

    def __init__(self, look, column, row):
        self.look = look
        self.x, self.z = column * PITCH, row * PITCH
        self.distant = abs(column) > 1 or abs(row) > 1
        self.dice = random.Random(f"{look.name} {column} {row}")
        self.mesh = Mesh()
        self.colliders = []

    def at(self, x, y, z):
        return (self.x + x, y, self.z + z)

    def patch(self, x, z, width, depth, height, colour):
        corners = ((-1, -1), (1, -1), (1, 1), (-1, 1))
        self.mesh.polygon([self.at(x + a * width / 2, height, z + b * depth / 2) for a, b in corners], UP, colour)

    def box(self, x, z, size, colour, base=0, solid=False):
        centre = self.at(x, base + size[1] / 2, z)
        self.mesh.box(centre, size, colour)
        if solid:
            self.colliders.append((centre, size))

    def pane(self, centre, facing, width, height, colour, proud=0.06):
        """A rectangle on a wall."""
        along, centre = (facing[2], 0, -facing[0]), add(centre, scale(facing, proud))
        corners = ((-1, -1), (1, -1), (1, 1), (-1, 1))
        points = [add(centre, add(scale(along, a * width / 2), (0, b * height / 2, 0))) for a, b in corners]
        self.mesh.polygon(points, facing, colour)

    # Streets

    def streets(self):
        """The pavement, and the markings of the streets to the south and west."""
        self.box(0, 0, (BLOCK, 0.3, BLOCK), self.look.paving, base=-0.3)
        paint, middle = ROAD_LEVEL + 0.03, -PITCH / 2
        for along in range(-15, 16, 6):
            self.patch(along, middle, 3, 0.22, paint, WHITE)
            self.patch(middle, along, 0.22, 3, paint, WHITE)
        if self.distant:
            return
        for end in (-20, 20):
            for stripe in range(-3, 4):
                self.patch(end, middle + stripe * 1.5, 3, 0.75, paint, WHITE)
                self.patch(middle + stripe * 1.5, end, 0.75, 3, paint, WHITE)
        for along in (-16, 16):
            for side in (-21.2, 21.2):
                self.lamp(along, side)

    def lamp(self, x, z):
        self.mesh.lathe(self.at(x, 0, z), [(0, 0.11), (4.6, 0.05)], IRON, sides=4)
        self.mesh.lathe(self.at(x, 4.6, z), [(0, 0.12), (0.4, 0.26), (0.6, 0.03)], lambda band, _: IRON if band else rgb("#fff2c2"), sides=4, smooth=False)

    def bench(self, x, z, back):
        self.box(x, z, (1.8, 0.1, 0.5), WOOD, base=0.4)
        self.box(x, z + back * 0.25, (1.8, 0.4, 0.07), WOOD, base=0.55)
        self.box(x, z, (1.5, 0.4, 0.3), IRON)

    def tree(self, x, z):
        size, leaves = self.dice.uniform(0.85, 1.15), self.dice.choice(self.look.leaves)
        height = (5.5 if self.look.seaside else 2.6) * size
        self.mesh.lathe(self.at(x, 0, z), [(0, 0.24), (height, 0.14)], WOOD, sides=5)
        self.colliders.append((self.at(x, height / 2, z), (0.4, height, 0.4)))
        if self.look.seaside:
            self.fronds(self.at(x, height, z), 2.6 * size, leaves)
        else:
            crown = [(y * size, r * size) for y, r in ((0, 0.6), (0.8, 1.8), (2.2, 1.7), (3.3, 0.5))]
            self.mesh.lathe(self.at(x, height - 0.3, z), crown, leaves, angles=(0, self.dice.uniform(0, 60), 0), sides=6, smooth=False)

    def fronds(self, top, reach, colour):
        start = self.dice.uniform(0, 1)
        for leaf in range(7):
            def point(turn, out, rise):
                angle = start + (leaf + turn) * math.tau / 7
                return add(top, (math.sin(angle) * out * reach, rise, math.cos(angle) * out * reach))

            left, right = point(-0.3, 0.55, 0.5), point(0.3, 0.55, 0.5)
            for end in (top, point(0, 1, -0.7)):
                self.mesh.polygon([end, left, right], UP, colour)
                self.mesh.polygon([end, left, right], scale(UP, -1), colour)

    # Buildings

    def building(self, x, z, width, depth, storeys, flat=False):
        """A flat one has a bare roof that people can stand on."""
        wall, height = self.dice.choice(self.look.walls), storeys * STOREY
        self.box(x, z, (width, height, depth), wall, solid=True)
        for facing in (SOUTH, NORTH, WEST, EAST):
            sideways = facing[0] != 0
            foot = add(self.at(x, 0, z), scale(facing, (width if sideways else depth) / 2))
            faces_away = foot[0] * facing[0] + foot[2] * facing[2] > 2 * BLOCK
            if not faces_away:
                self.facade(foot, facing, depth if sideways else width, storeys, wall)
        if self.look.seaside and not flat:
            self.pitched_roof(x, z, width + 1, depth + 1, height)
        else:
            self.flat_roof(x, z, width, depth, height, shade(wall, 1.12), cluttered=not flat)

    def facade(self, foot, facing, width, storeys, wall):
        along, bays = (facing[2], 0, -facing[0]), max(1, int(width / 3))
        if self.distant and not self.look.seaside:
            glass = self.dice.choice(self.look.glass)
            for storey in range(storeys):
                self.pane(add(foot, (0, storey * STOREY + 1.8, 0)), facing, width - 2, 1.4, glass, proud=0.15)
            return
        shutters = self.dice.choice(self.look.accents)
        for storey in range(0 if self.distant else 1, storeys):
            for bay in range(bays):
                centre = add(add(foot, scale(along, (bay + 0.5 - bays / 2) * width / bays)), (0, storey * STOREY + 1.7, 0))
                if not self.distant:
                    frame = (2.1, 1.7, shutters) if self.look.seaside else (1.7, 2.0, shade(wall, 1.25))
                    self.pane(centre, facing, *frame, proud=0.04)
                self.pane(centre, facing, 1.1 if self.look.seaside else 1.4, 1.7, self.dice.choice(self.look.glass), 0.1)
        if not self.distant:
            self.shop_front(foot, facing, along, width)

    def shop_front(self, foot, facing, along, width):
        accent, span = self.dice.choice(self.look.accents), width - 2
        self.pane(add(foot, (0, 1.3, 0)), facing, span, 2.6, IRON, proud=0.04)
        windows = max(2, int(span / 2.5))
        for window in range(windows):
            centre = add(foot, scale(along, (window + 0.5 - windows / 2) * span / windows))
            door = window == windows // 2
            self.pane(add(centre, (0, 1.15 if door else 1.45, 0)), facing, 1.2 if door else span / windows - 0.25,
                      2.3 if door else 1.9, WOOD if door else self.look.glass[-1], proud=0.1)
        stripes = int(span)
        for stripe in range(stripes):
            edges = [add(foot, scale(along, (stripe + side - stripes / 2) * span / stripes)) for side in (0, 1)]
            top = [add(edge, (0, 3.3, 0)) for edge in edges]
            rim = [add(add(edge, (0, 2.8, 0)), scale(facing, 1.1)) for edge in reversed(edges)]
            self.mesh.polygon(top + rim, UP, WHITE if stripe % 2 else accent)

    def flat_roof(self, x, z, width, depth, height, trim, cluttered):
        self.patch(x, z, width, depth, height + 0.04, shade(self.look.paving, 0.9) if self.look.seaside else self.look.roof)
        if not self.distant:
            for side in (-1, 1):
                self.box(x, z + side * depth / 2, (width + 0.5, 0.6, 0.5), trim, base=height - 0.25)
                self.box(x + side * width / 2, z, (0.5, 0.6, depth - 0.5), trim, base=height - 0.25)
        if cluttered:
            self.box(x + width / 5, z + depth / 5, (3.5, 2.4, 3), shade(trim, 0.85), base=height)
            self.box(x - width / 4, z - depth / 8, (2, 1, 1.4), rgb("#aab0b6"), base=height)

    def pitched_roof(self, x, z, width, depth, height):
        def ring(half_width, half_depth, y):
            return [self.at(x + a * half_width, y, z + b * half_depth) for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1))]

        run = min(width, depth) / 2 - 0.1
        rings = [ring(width / 2, depth / 2, height), ring(width / 2 - run, depth / 2 - run, height + run * 0.4)]
        self.mesh.loft(rings, shade(self.look.roof, self.dice.uniform(0.88, 1.1)), smooth=False)

    # Kinds of block

    def houses(self, storeys=None):
        low, high = storeys or self.look.storeys
        if self.z > 1.5 * PITCH and not self.look.seaside:
            low, high = low + 3, high + round(self.z / 14)
        for x in (-9.25, 9.25):
            for z in (-9.25, 9.25):
                self.building(x, z, 17.5, 17.5, self.dice.randint(low, high))

    def perch(self, storeys):
        """One building whose roof is a place to shoot from."""
        self.building(0, 0, 36, 36, storeys, flat=True)

    def shops(self):
        for x, storeys in ((-12.5, 3), (0, 2), (12.5, 3)):
            self.building(x, -11, 11 if x else 14, 14, storeys, flat=True)
        for x in (-9.25, 9.25):
            self.building(x, 8, 17.5, 20, self.look.storeys[1] - (x > 0))

    def plaza(self):
        for column in range(-4, 5):
            for row in range(-4, 5):
                tint = 1.1 if (column + row) % 2 else 1.02
                self.patch(column * 4, row * 4, 4, 4, 0.015, shade(self.look.paving, tint))
        stone, water = shade(self.look.paving, 0.85), rgb("#58b0d6")
        self.mesh.lathe(self.at(0, 0, 0), [(0, 3.4), (0.6, 3.4), (0.6, 3), (0.4, 3)], stone, sides=12, smooth=False)
        self.mesh.lathe(self.at(0, 0.42, 0), [(0, 3), (0.05, 3)], water, sides=12, smooth=False)
        self.mesh.lathe(self.at(0, 0.4, 0), [(0, 0.6), (1, 0.3), (1.3, 1.2), (1.4, 1.2)], stone, sides=8, smooth=False)
        self.mesh.lathe(self.at(0, 1.8, 0), [(0, 1.05), (0.05, 0.2), (0.9, 0.04)], shade(water, 1.3), sides=8)
        self.colliders.append((self.at(0, 0.3, 0), (6, 0.6, 6)))
        for x in (-17, 17):
            for z in (-15, 17):
                self.box(x, z, (2.6, 0.4, 2.6), stone, solid=True)
                self.patch(x, z, 2.2, 2.2, 0.43, self.look.grass)
                self.tree(x, z)
        for x in (-7, 7):
            self.bench(x, 7.5, 1)
            self.bench(x, -7.5, -1)
        self.kiosk(-10, 15)
        for x in (7, 11.5):
            self.cafe_table(x, 15.5)

    def kiosk(self, x, z):
        accent = self.look.accents[1]
        self.box(x, z, (4, 2.6, 3), accent, solid=True)
        self.box(x, z - 0.2, (4.6, 0.25, 4), WHITE, base=2.6)
        self.pane(self.at(x, 1.6, z - 1.5), SOUTH, 3.2, 1.1, self.look.glass[0])
        self.box(x, z - 1.7, (3.4, 0.08, 0.4), WOOD, base=0.98)

    def cafe_table(self, x, z):
        accent = self.look.accents[0]
        self.mesh.lathe(self.at(x, 0, z), [(0, 0.04), (0.72, 0.04), (0.73, 0.6), (0.78, 0.6), (0.79, 0.03), (2.6, 0.03)], WHITE, sides=6, smooth=False)
        self.mesh.lathe(self.at(x, 2.4, z), [(0, 1.5), (0.6, 0.03)], lambda _, side: WHITE if side % 2 else accent, sides=8, smooth=False)
        self.colliders.append((self.at(x, 0.4, z), (1, 0.8, 1)))

    def park(self, trees):
        for x in (-10, 10):
            for z in (-10, 10):
                self.patch(x, z, 16, 16, 0.02, shade(self.look.grass, self.dice.uniform(0.94, 1.06)))
        for x, z in trees:
            self.tree(x, z)
        for x in (-8, 8):
            self.bench(x, 2.6, 1)

    def depot(self):
        self.patch(0, 0, 36, 36, 0.015, shade(self.look.road, 1.35))
        for bay in range(6):
            self.patch(-15 + bay * 3, -13, 0.15, 5.5, 0.04, WHITE)
        self.building(6, 13, 24, 10, 2, flat=True)
        for index, (x, z, base) in enumerate(((-13, 14, 0), (-13, 14, 2.6), (-12, 10.5, 0), (13, -2, 0), (13, -12, 0))):
            colour = self.look.accents[index % len(self.look.accents)]
            self.box(x, z, (6, 2.6, 2.4), colour, base=base, solid=True)
            for rib in range(-4, 5):
                self.pane(self.at(x + rib * 0.62, base + 1.3, z - 1.2), SOUTH, 0.2, 2.2, shade(colour, 0.78), proud=0.03)

    def harbour(self):
        """Open water with a few boats."""
        for _ in range(self.dice.randrange(2)):
            x, z = self.dice.uniform(-20, 20), self.dice.uniform(-15, 20)
            self.mesh.lathe(self.at(x, -0.5, z), [(-4, 0.9), (1.5, 1.3), (5, 0.1)], WHITE, angles=(0, 0, 90), sides=4, smooth=False)
            sail = [self.at(x - 1, 1, z), self.at(x + 3.5, 1.3, z), self.at(x - 1, 10, z)]
            self.mesh.polygon(sail, SOUTH, self.dice.choice([WHITE, *self.look.accents]))


def build_block(look, column, row):
    block = Block(look, column, row)
    if look.seaside and (row > 1 or (row == 1 and column < 0)):
        block.harbour()
        return block
    kinds = {
        (0, 0): block.plaza,
        (-1, 0): lambda: block.park([(-15, 15), (-7, 14), (6, 16), (14, 13), (-15, 6), (-14, -7), (-15, -15)]),
        (1, 0): block.depot,
        (0, 1): block.shops,
        (0, -1): lambda: block.perch(5),
        (1, -1): lambda: block.perch(4),
        (-1, -1): lambda: block.park([(-15, -15), (-14, -5), (-15, 6), (-14, 15)]),
        (-1, -2): lambda: block.perch(11),
    }
    block.streets()
    kinds.get((column, row), block.houses)()
    return block


def grid(mesh, xs, zs, height, colour, keep):
    """Patches on the cells of a grid that `keep` chooses. Neighbours share whole edges, which leaves no crack."""
    for left, right in zip(xs, xs[1:]):
        for near, far in zip(zs, zs[1:]):
            if keep(left, near):
                corners = ((left, near), (right, near), (right, far), (left, far))
                mesh.polygon([(x, height, z) for x, z in corners], UP, colour)


def streets_and_grass(land, look):
    """The road under the streets and the grass around them, with nothing under what covers it: a block's pavement
    hides the road below, and the road the grass, so that neither is drawn only to be drawn over."""
    reach = (7 * PITCH + STREET) / 2
    west, east, south, north = -reach, reach, PITCH - reach, PITCH + reach
    grass = shade(look.grass, 0.9)
    grid(land.mesh, (-1500, west, east, 1500), (-1500, south, north, 1500), -0.9, grass,
         lambda x, z: x != west or z != south)
    # Each street's edges, every block's own between them.
    edges = sorted({edge for middle in range(-3, 4) for edge in (middle * PITCH - BLOCK / 2, middle * PITCH + BLOCK / 2)})
    xs, zs = [west, *edges, east], [south, *(edge + PITCH for edge in edges), north]
    blocks = set(edges[::2])
    grid(land.mesh, xs, zs, ROAD_LEVEL, look.road, lambda x, z: x not in blocks or z - PITCH not in blocks)
    # The slab's sides, which show above the grass at the city's edge.
    low = ROAD_LEVEL - 1
    for a, b, outward in (((west, south), (east, south), SOUTH), ((east, south), (east, north), EAST),
                          ((east, north), (west, north), NORTH), ((west, north), (west, south), WEST)):
        land.mesh.polygon([(a[0], low, a[1]), (b[0], low, b[1]), (b[0], ROAD_LEVEL, b[1]), (a[0], ROAD_LEVEL, a[1])],
                          outward, look.road)


def build_land(look):
    land = Block(look, 0, 0)
    if look.seaside:
        land.patch(0, 0, 3000, 3000, -0.9, rgb("#2a7895"))
        land.box(0, -366, (800, 1, 800), look.road, base=ROAD_LEVEL - 1)
        land.box(183, 62, (434, 1, 56), look.road, base=ROAD_LEVEL - 1)
    else:
        streets_and_grass(land, look)
    for hill in range(22):
        angle, size = (hill + land.dice.random()) * math.tau / 22, land.dice.uniform(0.7, 1.3)
        if look.seaside and abs(math.sin(angle)) < 0.6 and math.cos(angle) > 0:
            continue
        profile = [(0, 150 * size), (45 * size, 70 * size), (70 * size, 8)]
        land.mesh.lathe((math.sin(angle) * 560, -1, PITCH + math.cos(angle) * 560), profile, shade(look.grass, 0.8), sides=7, smooth=False)
    return land.mesh


def write_city(look):
    model, solids = Model(), []
    model.node("Land", mesh=build_land(look))
    renderers = ["Land"]
    for column in range(-3, 4):
        for row in range(-2, 5):
            block = build_block(look, column, row)
            if block.mesh.indices:
                model.node(f"Block {column} {row}", mesh=block.mesh)
                renderers.append(f"Block {column} {row}")
            solids += block.colliders
    folder = CONTENT / look.folder
    model.write(folder / f"{look.name}Model.glb")

    def collider(centre, size):
        return json.dumps({"center": [round(v, 2) for v in centre], "size": [round(v, 2) for v in size]})

    boxes = ",\n".join(f'      "BoxCollider#{index + 1}": {collider(*solid)}' for index, solid in enumerate(solids))
    # The renderers whose materials a mission may swap for its own by name (a night's paint, say).
    listed = ", ".join(json.dumps({"renderer": name}) for name in renderers)
    (folder / f"{look.name}.json").write_text(f"""// Made by scripts/generate/city.py.
{{
  "base": "{look.name}Model",
  "static": true,
  "LightmapToTemplate": {{"m_RendererInfo": [{listed}]}},
  "children": {{
    "Ground": {{"layer": "Ground", "BoxCollider": {collider((0, -0.5, PITCH), (7 * PITCH, 1, 7 * PITCH))}}},
    "Solids": {{
{boxes}
    }}
  }}
}}
""")


if __name__ == "__main__":
    write_city(GREYWATER)
    write_city(PORT_SORREL)
