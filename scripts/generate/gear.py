#!/usr/bin/env python3
"""Writes the gear that the player's figure wears: a skinned model and a store picture for each item, its data, the
patterns and decals with their pictures, and the lists that name them all."""

import json
import math

from figure_lods import add_coarser_bodies
from human_body import Look, blend, build_body
from human_skeleton import REST, SIDES, skeleton_model
from lowpoly import CONTENT, Mesh, ellipse, rgb, shade
from picture import Picture

GEAR = CONTENT / "resources" / "gear"
BUNDLES = CONTENT / "bundles"
SHARED = CONTENT / "bundles" / "gears-shared"
SKINS = CONTENT / "bundles" / "PatternsAndDecalsBundle"
HEAD, CHEST, HIPS = {"Head": 1}, {"Chest": 1}, {"Hips": 1}
DARK = "#17171a"


def helmet(mesh, colour, kind):
    profiles = {
        "cap": [(1.73, 0.098), (1.785, 0.094), (1.825, 0.06), (1.835, 0.015)],
        "beanie": [(1.718, 0.102), (1.755, 0.103), (1.81, 0.085), (1.85, 0.03)],
        "helmet": [(1.70, 0.125), (1.735, 0.118), (1.80, 0.105), (1.855, 0.05)],
        "tactical": [(1.69, 0.13), (1.74, 0.124), (1.81, 0.108), (1.87, 0.04)],
    }
    rings = [ellipse((0, y, 0.002), r, r * 1.17, 12, 0.9) for y, r in profiles[kind]]
    mesh.loft(rings, lambda band, _: shade(rgb(colour), 0.8) if band == 0 else rgb(colour), [HEAD] * 4)
    if kind == "cap":
        mesh.loft([ellipse((0, y, 0.115), 0.08, 0.09, 10) for y in (1.73, 1.74)], shade(rgb(colour), 0.8), [HEAD] * 2)
    if kind == "tactical":
        mesh.box((0, 1.79, 0.128), (0.07, 0.03, 0.02), rgb(DARK), HEAD)
        for _, sign in SIDES:
            mesh.box((sign * 0.13, 1.75, 0), (0.02, 0.06, 0.09), shade(rgb(colour), 0.7), HEAD)


def glasses(mesh, colour, goggles):
    if goggles:
        band = [ellipse((0, y, 0.004), 0.092, 0.108, 12, 0.9) for y in (1.67, 1.705)]
        mesh.loft(band, rgb(DARK), [HEAD] * 2)
        mesh.box((0, 1.687, 0.108), (0.15, 0.05, 0.02), rgb(colour), HEAD)
        return
    for _, sign in SIDES:
        mesh.box((sign * 0.037, 1.686, 0.106), (0.058, 0.03, 0.008), rgb(colour), HEAD, (0, sign * 14, 0))
        mesh.box((sign * 0.083, 1.692, 0.045), (0.008, 0.008, 0.1), rgb(DARK), HEAD, (0, sign * -10, 0))


def torso_shell(mesh, colour, low, high, grow, weights_from=3, trim=None):
    sections = [(0.92, 0.178, 0.112, -0.005), (1.00, 0.168, 0.108, 0), (1.03, 0.166, 0.108, 0),
                (1.14, 0.163, 0.11, 0.004), (1.30, 0.185, 0.122, 0.008), (1.42, 0.2, 0.108, 0), (1.485, 0.165, 0.078, -0.008)]
    weights = [HIPS, HIPS, blend("Hips", "Spine", 0.3), blend("Spine", "Chest", 0.2), CHEST, CHEST, CHEST]
    chosen = [(s, w) for s, w in zip(sections, weights) if low <= s[0] <= high]
    rings = [ellipse((0, y, z), w * grow, d * grow, 12, 0.8) for (y, w, d, z), _ in chosen]
    paint = (lambda band, side: rgb(trim) if band == 0 else rgb(colour)) if trim else rgb(colour)
    mesh.loft(rings, paint, [w for _, w in chosen])


def sleeves(mesh, colour, length):
    for side, sign in SIDES:
        upper, lower = side + "UpperArm", side + "LowerArm"
        sections = [(1.485, 0.18, 0.034, blend(upper, "Chest", 0.4)), (1.44, 0.203, 0.066, blend(upper, "Chest", 0.1)),
                    (1.28, 0.216, 0.058, {upper: 1}), (1.19, 0.222, 0.051, {upper: 1}), (1.15, 0.225, 0.05, blend(upper, lower)),
                    (1.09, 0.228, 0.05, {lower: 1}), (0.94, 0.234, 0.04, {lower: 1})]
        sections = sections[:length]
        rings = [ellipse((sign * x, y, 0), r, r * 1.08, 8) for y, x, r, _ in sections]
        mesh.loft(rings, rgb(colour), [s[3] for s in sections])


def trousers(mesh, colour, pockets):
    rings = [ellipse((0, y, 0), w, d, 12, 0.8) for y, w, d in ((0.9, 0.183, 0.116), (1.0, 0.172, 0.112), (1.035, 0.17, 0.112))]
    mesh.loft(rings, rgb(colour), [HIPS] * 3)
    for side, sign in SIDES:
        upper, lower = side + "UpperLeg", side + "LowerLeg"
        sections = [(0.95, 0.083, 0.09, blend(upper, "Hips", 0.6)), (0.84, 0.09, 0.097, {upper: 1}),
                    (0.58, 0.094, 0.075, {upper: 1}), (0.50, 0.095, 0.068, blend(upper, lower)),
                    (0.38, 0.097, 0.07, {lower: 1}), (0.12, 0.10, 0.056, {lower: 1})]
        leg = [ellipse((sign * x, y, 0), r * 0.98, r * 1.1, 8) for y, x, r, _ in sections]
        mesh.loft(leg, rgb(colour), [s[3] for s in sections])
        if pockets:
            mesh.box((sign * 0.17, 0.7, 0.0), (0.03, 0.12, 0.09), shade(rgb(colour), 0.82), {upper: 1})


def boots(mesh, colour, high):
    for side, sign in SIDES:
        foot, lower = side + "Foot", side + "LowerLeg"
        shoe = [(0, 0.054, 0.14, 0.058), (0.025, 0.057, 0.142, 0.058), (0.06, 0.053, 0.128, 0.048), (0.115, 0.046, 0.06, 0)]
        rings = [ellipse((sign * 0.10, y, z), w, d, 8, 0.7) for y, w, d, z in shoe]
        mesh.loft(rings, lambda band, _: shade(rgb(colour), 0.55 if band == 0 else 1), [{foot: 1}] * 4)
        if high:
            shaft = [ellipse((sign * 0.10, y, 0), 0.062, 0.066, 8) for y in (0.1, 0.26)]
            mesh.loft(shaft, rgb(colour), [blend(foot, lower, 0.5), {lower: 1}])


def gloves(mesh, colour, cuffs):
    for side, sign in SIDES:
        hand, lower = side + "Hand", side + "LowerArm"
        palm = [(0.915, 0.023, 0.031), (0.85, 0.026, 0.048), (0.79, 0.023, 0.044), (0.75, 0.014, 0.029)]
        rings = [ellipse((sign * (0.235 - (0.905 - y) * 0.08), y, 0), w, d, 6) for y, w, d in palm]
        mesh.loft(rings, rgb(colour), [{hand: 1}] * 4)
        mesh.box((sign * 0.222, 0.84, 0.047), (0.024, 0.064, 0.024), rgb(colour), {hand: 1}, (-20, 0, 0))
        if cuffs:
            mesh.loft([ellipse((sign * 0.234, y, 0), 0.038, 0.041, 8) for y in (0.9, 0.97)], shade(rgb(colour), 0.8),
                      [{hand: 1}, {lower: 1}])


def vest(mesh, colour, plates):
    torso_shell(mesh, colour, 1.0, 1.45, 1.12, trim=None)
    if plates:
        mesh.box((0, 1.27, 0.128), (0.22, 0.22, 0.03), shade(rgb(colour), 0.85), CHEST)
        mesh.box((0, 1.27, -0.125), (0.22, 0.22, 0.03), shade(rgb(colour), 0.85), CHEST)
        for _, sign in SIDES:
            mesh.box((sign * 0.08, 1.09, 0.13), (0.06, 0.07, 0.035), shade(rgb(colour), 0.7), blend("Hips", "Spine", 0.5))


def jacket(mesh, colour, collar, long_sleeves=True):
    torso_shell(mesh, colour, 0.92, 1.485, 1.07, trim=None)
    sleeves(mesh, colour, 7 if long_sleeves else 3)
    if collar:
        mesh.loft([ellipse((0, y, -0.005), 0.085, 0.075, 10) for y in (1.47, 1.56)], shade(rgb(colour), 0.8), [CHEST, {"Neck": 1}])


# Name, title, slot, tier, rating, price in tokens, colour, picture colour, builder, and whether it is premium.
ITEMS = [
    ("FieldCap", "Field cap", "HeadTop", 1, 8, 600, "#4a5a3a", lambda m, c: helmet(m, c, "cap")),
    ("WatchBeanie", "Watch beanie", "HeadTop", 1, 8, 800, "#2a2d33", lambda m, c: helmet(m, c, "beanie")),
    ("CombatHelmet", "Combat helmet", "HeadTop", 2, 18, 2400, "#5b6446", lambda m, c: helmet(m, c, "helmet")),
    ("AssaultHelmet", "Assault helmet", "HeadTop", 3, 30, 5200, "#3a3f47", lambda m, c: helmet(m, c, "tactical")),
    ("ShootingGlasses", "Shooting glasses", "Eyes", 1, 4, 500, "#d9a42e", lambda m, c: glasses(m, c, False)),
    ("BallisticGoggles", "Ballistic goggles", "Eyes", 2, 10, 1800, "#6f8a96", lambda m, c: glasses(m, c, True)),
    ("FieldVest", "Field vest", "BodyArmor", 1, 15, 1200, "#4a5240", lambda m, c: vest(m, c, False)),
    ("PlateCarrier", "Plate carrier", "BodyArmor", 2, 28, 3600, "#6b6248", lambda m, c: vest(m, c, True)),
    ("HeavyPlateArmor", "Heavy plate armor", "BodyArmor", 3, 44, 7500, "#2f3438", lambda m, c: vest(m, c, True)),
    ("FieldShirt", "Field shirt", "Torso", 1, 5, 700, "#556b47", lambda m, c: jacket(m, c, False, False)),
    ("CamoJacket", "Camo jacket", "Torso", 2, 12, 2200, "#6f6a4a", lambda m, c: jacket(m, c, True)),
    ("WinterParka", "Winter parka", "Torso", 3, 20, 4200, "#c9ccd1", lambda m, c: jacket(m, c, True)),
    ("WorkGloves", "Work gloves", "Hands", 1, 3, 400, "#8a6a44", lambda m, c: gloves(m, c, False)),
    ("TacticalGloves", "Tactical gloves", "Hands", 2, 9, 1600, "#26282c", lambda m, c: gloves(m, c, True)),
    ("CargoTrousers", "Cargo trousers", "Legs", 1, 6, 800, "#5d5a48", lambda m, c: trousers(m, c, True)),
    ("CombatTrousers", "Combat trousers", "Legs", 2, 14, 2600, "#4b5640", lambda m, c: trousers(m, c, True)),
    ("TrailBoots", "Trail boots", "Shoes", 1, 4, 600, "#6b4424", lambda m, c: boots(m, c, False)),
    ("CombatBoots", "Combat boots", "Shoes", 2, 11, 2000, "#222326", lambda m, c: boots(m, c, True)),
]
# The ids of items that the game already knew keep their ids.
KNOWN_IDS = {"FieldCap": ("6ea20010", "6e010"), "FieldVest": ("6ea20011", "6e011")}

# Each slot's picture: polygons in a 100 by 100 square.
OUTLINES = {
    "HeadTop": [[(18, 62), (22, 38), (36, 22), (50, 18), (64, 22), (78, 38), (82, 62)], [(12, 62), (88, 62), (88, 72), (12, 72)]],
    "Eyes": [[(10, 40), (46, 40), (44, 62), (14, 62)], [(54, 40), (90, 40), (86, 62), (56, 62)], [(44, 44), (56, 44), (56, 50), (44, 50)]],
    "BodyArmor": [[(28, 14), (40, 14), (44, 24), (56, 24), (60, 14), (72, 14), (80, 34), (78, 86), (22, 86), (20, 34)]],
    "Torso": [[(32, 12), (68, 12), (92, 30), (84, 46), (74, 40), (74, 88), (26, 88), (26, 40), (16, 46), (8, 30)]],
    "Hands": [[(30, 88), (30, 40), (36, 16), (44, 16), (46, 36), (50, 12), (58, 12), (58, 36), (64, 18), (72, 20), (70, 88)]],
    "Legs": [[(28, 10), (72, 10), (78, 90), (58, 90), (50, 36), (42, 90), (22, 90)]],
    "Shoes": [[(20, 20), (46, 20), (46, 58), (86, 64), (88, 80), (16, 80)]],
    "Jaw": [[(18, 30), (82, 30), (78, 56), (64, 76), (50, 82), (36, 76), (22, 56)]],
    "Face": [[(50, 8), (70, 14), (80, 34), (78, 60), (66, 82), (50, 90), (34, 82), (22, 60), (20, 34), (30, 14)]],
    "Elbowpads": [[(18, 20), (38, 20), (56, 50), (86, 62), (82, 80), (46, 70), (24, 44)]],
    "Belt": [[(8, 40), (92, 40), (92, 60), (8, 60)]],
    "Kneepads": [[(34, 8), (66, 8), (64, 40), (70, 50), (64, 60), (66, 92), (34, 92), (36, 60), (30, 50), (36, 40)]],
    "HairStyle": [[(16, 64), (18, 36), (32, 18), (50, 12), (68, 18), (82, 36), (84, 64), (72, 44), (50, 36), (28, 44)]],
}
# The items that every player has, bare skin or none of a kind: each shows its slot's shape, greyed, from the game's
# own pictures rather than from a bundle.
DEFAULT_ITEMS = {
    "BareHead": "HeadTop", "BareEyes": "Eyes", "CleanShave": "Jaw", "FaceA": "Face", "FaceB": "Face", "FaceC": "Face",
    "NoArmor": "BodyArmor", "NoElbowpads": "Elbowpads", "BareHands": "Hands", "PlainShirt": "Torso", "NoBelt": "Belt",
    "NoKneepads": "Kneepads", "WorkTrousers": "Legs", "Sneakers": "Shoes", "ShortHair": "HairStyle",
}
DEFAULT_ICON_COLOUR = "#8b97a6"


def write_picture(path, slot, colour):
    picture = Picture(128, 128)
    scale = 1.28
    for outline in OUTLINES[slot]:
        picture.fill([(x * scale, y * scale) for x, y in outline], colour.lstrip("#"))
    path.parent.mkdir(parents=True, exist_ok=True)
    picture.save(path)


def bundle_of(name):
    """Each item's model and picture are a bundle of their own; "GearsBundle" gathers them all."""
    return "gear-" + "".join("-" + c.lower() if c.isupper() else c for c in name).lstrip("-")


def write_model(name, build, colour):
    model = skeleton_model()
    model.skin(REST)
    mesh = Mesh()
    build(mesh, colour)
    model.node("Gear", mesh=mesh, material="Clothes")
    model.write(BUNDLES / bundle_of(name) / f"{name}.glb")
    return f"{name}.glb"


def write_json(path, data, comment=None):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(data, indent=2) + "\n"
    path.write_text((f"// {comment}\n" if comment else "") + text)


def item_id(index):
    return f"6ea2{index + 40:04x}"


def gear_items():
    titles = {}
    names = []
    for index, (name, title, slot, tier, rating, tokens, colour, build) in enumerate(ITEMS):
        model = write_model(name, build, colour)
        write_picture(BUNDLES / bundle_of(name) / f"{name}Icon.png", slot, colour)
        # A winter jacket hides the holster of the trousers worn under it.
        data = {
            "type": "GearData", "_title": f"Gear{name}", "_uniqueId": KNOWN_IDS.get(name, (item_id(index),))[0], "_slot": slot,
            "_tier": tier, "_rating": rating, "_dropRate": 10, "_currencyType": "None",
            "_storeInfo": {"_pvpCurrencyCost": tokens, "requiredPatent": ["CopperRaven", "SilverRaven", "CopperScorpion"][tier - 1]},
            "_gearUpgrade": {"_uniqueId": KNOWN_IDS.get(name, (None, f"6e{index + 40:03x}"))[1], "_maxLevel": 10},
            "gearBundleName": bundle_of(name), "_storeTemplateManName": model, "_storeTemplateWomanName": model,
            "_storeIconName": f"{name}Icon.png", "_newStoreIconName": f"{name}Icon.png",
        }
        write_json(GEAR / f"{name}.json", data)
        titles[f"Gear{name}"] = title
        names.append(f"gear/{name}")
    return names, titles


# Name, title, texture colours, tint, bonus, and the id of each.
PATTERNS = [
    ("WoodlandPattern", "Woodland", ("#4a5a3a", "#2f3a26", "#6b6a48"), {"damageBonusMult": 1.05}),
    ("DesertPattern", "Desert", ("#b59b6a", "#8f7a52", "#d1bb8a"), {"fireRateBonusMult": 1.05}),
    ("UrbanPattern", "Urban", ("#7a7f86", "#4a4e55", "#a5aab0"), {"gearRatingBonusMult": 1.1}),
    ("WinterPattern", "Winter", ("#dfe4ea", "#aab4c0", "#f5f7fa"), {"damageBonusMult": 1.1, "gearRatingBonusMult": 1.05}),
]
DECALS = [
    ("SkullDecal", "Skull", "#e8e4da", {"damageBonusMult": 1.05}),
    ("RespawnDecal", "Phoenix", "#f0701a", {"spawnSpeedBonusMult": 1.2}),
    ("ShieldDecal", "Shield", "#55b5f5", {"gearRatingBonusMult": 1.08}),
    ("StarDecal", "Star", "#ffcf48", {"fireRateBonusMult": 1.05, "damageBonusMult": 1.05}),
]
DECAL_SHAPES = {
    "SkullDecal": [[(50, 14), (76, 26), (80, 52), (66, 64), (66, 80), (34, 80), (34, 64), (20, 52), (24, 26)]],
    "RespawnDecal": [[(50, 10), (62, 40), (90, 30), (70, 60), (80, 90), (50, 72), (20, 90), (30, 60), (10, 30), (38, 40)]],
    "ShieldDecal": [[(50, 10), (84, 22), (80, 60), (50, 90), (20, 60), (16, 22)]],
    "StarDecal": [[(50, 8), (61, 38), (92, 38), (67, 57), (77, 88), (50, 70), (23, 88), (33, 57), (8, 38), (39, 38)]],
}


def camouflage(path, colours):
    picture = Picture(128, 128)
    picture.fill([(0, 0), (128, 0), (128, 128), (0, 128)], colours[0].lstrip("#"))
    for i in range(22):
        x, y = (i * 37) % 128, (i * 53) % 128
        r = 10 + (i * 7) % 14
        blob = [(x + r * math.cos(a / 7 * 2 * math.pi) * (1 + 0.3 * ((a * i) % 3 - 1)),
                 y + r * 0.7 * math.sin(a / 7 * 2 * math.pi)) for a in range(7)]
        picture.fill(blob, colours[1 + i % 2].lstrip("#"))
    path.parent.mkdir(parents=True, exist_ok=True)
    picture.save(path)


def decal(path, name, colour):
    picture = Picture(128, 128)
    for outline in DECAL_SHAPES[name]:
        picture.fill([(x * 1.28, y * 1.28) for x, y in outline], colour.lstrip("#"))
    path.parent.mkdir(parents=True, exist_ok=True)
    picture.save(path)


def boosts():
    titles = {}
    patterns, decals = [], []
    for index, (name, title, colours, bonus) in enumerate(PATTERNS):
        camouflage(SKINS / "patterns" / f"{name}.png", colours)
        seasonal = name == "WinterPattern"
        data = {
            "type": "PatternData", "_title": f"Boost{name}", "_uniqueId": f"pat{index + 1:02d}", "_textureName": f"patterns/{name}.png",
            "_skinParams": bonus, "_duration": "1.00:00:00", "_seasonal": seasonal, "_tiling": [2, 2], "_blendRation": 0.6,
            "_storeInfo": {"_hardCurrencyCost": 20 + 10 * index, "_pvpCurrencyCost": 400 + 200 * index},
        }
        write_json(CONTENT / "resources" / "PatternDatas" / f"{name}.json", data)
        patterns.append(name)
        titles[f"Boost{name}"] = title
    for index, (name, title, colour, bonus) in enumerate(DECALS):
        decal(SKINS / "decals" / f"{name}.png", name, colour)
        seasonal = name == "StarDecal"
        data = {
            "type": "DecalData", "_title": f"Boost{name}", "_uniqueId": f"dec{index + 1:02d}", "_textureName": f"decals/{name}.png",
            "_color": colour, "_colored": True, "_skinParams": bonus, "_duration": "1.00:00:00", "_seasonal": seasonal,
            "_storeInfo": {"_hardCurrencyCost": 15 + 10 * index, "_pvpCurrencyCost": 300 + 200 * index},
        }
        write_json(CONTENT / "resources" / "DecalDatas" / f"{name}.json", data)
        decals.append(name)
        titles[f"Boost{name}"] = title
    return patterns, decals, titles


# The player's own figure, in the plain clothes that gear goes over.
FIGURES = [
    Look("ManRecruit", "#cf9868", "#1d1a19", "#3d4435", "#3d4435", shoes="#26221f"),
    Look("WomanRecruit", "#e8b996", "#4d3020", "#3d4435", "#3d4435", "ponytail", shoes="#26221f"),
]


def figures():
    for look in FIGURES:
        model = skeleton_model()
        model.skin(REST)
        model.node("Body", mesh=build_body(look), material="Clothes")
        add_coarser_bodies(model, lambda: build_body(look))
        model.write(GEAR / f"{look.name}Body.glb")


def merge_texts(titles):
    path = CONTENT / "texts" / "en" / "gear.json"
    texts = json.loads(path.read_text())
    texts.update(titles)
    path.write_text(json.dumps(texts, indent=2, ensure_ascii=False) + "\n")


def main():
    figures()
    names, titles = gear_items()
    patterns, decals, boost_titles = boosts()
    # The basic gear comes first, as it always has.
    listed = json.loads("\n".join(line for line in (GEAR / "GearList.json").read_text().splitlines()
                                   if not line.lstrip().startswith("//")))
    basic = [entry for entry in listed["_allGears"] if entry not in names]
    write_json(GEAR / "GearList.json", {"type": "GearListData", "_allGears": basic + names})
    merge_texts({**titles, **boost_titles})
    print(json.dumps({"_allPatternsNamesList": patterns, "_allDecalsNamesList": decals}))
    write_picture(SHARED / "GearSilhouette.png", "Torso", "#97a7b9")
    for name, slot in DEFAULT_ITEMS.items():
        write_picture(GEAR / "icons" / f"{name}.png", slot, DEFAULT_ICON_COLOUR)


if __name__ == "__main__":
    main()
