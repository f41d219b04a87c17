#!/usr/bin/env python3
"""Writes content/resources/weapons/: each weapon's data, model, templates and pictures, and the parts they share."""

import json
from dataclasses import dataclass, field

import weapon_shapes as shapes
from gunsmith import picture
from lowpoly import CONTENT, Model, add, rgb, scale

FOLDER = CONTENT / "resources" / "weapons"
LEVELS = range(1, 6)
# By level, for a weapon whose `cost` is 1.
SOFT_PRICES = [50, 100, 180, 300, 480]
DELIVERY_SECONDS = [0, 0, 30, 90, 240]
SKIP_PRICES = [0, 0, 2, 3, 5]
SOFT_PER_HARD = 40

# Name: (share of the price, what each level adds). The silencer comes after them all, since every level that is
# applied sets the silenced flag anew.
PARTS = {
    "Muzzle": (1.0, {"_damage": 12, "_range": 20}),
    "Ammo": (1.2, {"_damage": 16}),
    "Body": (0.8, {"_damage": 4, "_stability": 0.3}),
    "Grip": (0.6, {"_stability": 0.4}),
    "Scope": (0.8, {"_maxZoom": 0.5}),
    "Clip": (0.6, {"_clipSize": 1, "_reloadTime": -0.15}),
}

# What a lens shows of the world: neither the weapon that carries it nor the screens.
LENS_LAYERS = ["Default", "Ground", "Water", "People", "Vehicle", "Debris"]

RIFLE = {"_category": "DeziveRifle", "_focusable": True}
# The curve turns degrees of spread into an offset a metre ahead.
SPREAD = {"_allowHipShot": True, "_spreadCurve": [[0, 0.003], [1, 0.0175]], "_spreadSensivity": 0.2, "_spreadRecoverSpeed": 1.5}
ASSAULT = {"_category": "AssaultRifle", "_automaticFire": True, **SPREAD}
PISTOL = {"_category": "Pistol", "_focusable": True, **SPREAD}
SHOTGUN = {"_category": "Shotgun", **SPREAD, "_spreadCurve": 1, "_spreadMaxHits": {"Min": 2, "Max": 4},
           "_spreadDamageFalloff": [[0, 0.5], [1, 1]], "_damageOverDistance": [[0, 1], [60, 1], [150, 0.4]]}


@dataclass
class Weapon:
    # Also its id in saves.
    name: str
    tier: str
    frame: shapes.Frame
    # Damage, range, stability, zoom, clip size, reload seconds and shots a second.
    numbers: tuple
    # Hard prices are stored at twice what is charged, and shown at ten times that. Without a soft price it is sold
    # for hard currency only.
    soft: int
    hard: int
    # Scales the prices of its upgrades.
    cost: float
    handling: dict = field(default_factory=lambda: RIFLE)
    more_params: dict = field(default_factory=dict)
    looks: dict = field(default_factory=dict)
    rounds_per_level: int = 1
    menu_scale: float = 1
    # A weapon that only an event shows in the store, while it runs, names the key of that availability.
    limited: str = ""
    # Only a Premium subscriber may buy it.
    subscriber: bool = False
    # Sold under the arsenal's special weapons rather than its category's.
    special: bool = False
    # The component that fires it in the player's hands, in place of the plain one, and what it adds to it.
    firing: tuple = ("Weapon", {})
    # Components on both of its templates, and on the arsenal's alone.
    effects: dict = field(default_factory=dict)
    store_effects: dict = field(default_factory=dict)

    def look(self, part, level):
        """The name of that part's model; None for a part that has none."""
        family = {"Muzzle": "Muzzle", "Ammo": "Bullet", "Scope": "Scope", "Clip": "BoxClip", **self.looks}.get(part)
        return family and f"{family}{level}"


WALNUT, CHERRY = rgb("#8f5a32"), rgb("#7a3d26")
WEAPONS = [
    Weapon("Kestrel", "1", shapes.hunting_rifle(WALNUT, shapes.STEEL, 0.76),
           (200, 200, 3, 5, 4, 2.8, 0.8), 500, 10, 1),
    Weapon("Harrier", "1", shapes.hunting_rifle(shapes.OLIVE, shapes.BRIGHT, 0.8, bipod=True),
           (290, 260, 4, 6, 5, 2.7, 0.85), 3000, 50, 1.6),
    Weapon("Goshawk", "1", shapes.chassis_rifle(rgb("#3d5f8f"), rgb("#f0a030"), 0.74),
           (360, 320, 4.5, 7, 6, 2.4, 1.0), None, 60, 1.6),
    Weapon("Osprey", "2", shapes.chassis_rifle(shapes.SAND, shapes.DARK, 0.8),
           (460, 380, 4.5, 7.5, 5, 2.6, 0.9), 9000, 120, 4),
    Weapon("Peregrine", "2", shapes.chassis_rifle(rgb("#d5dae0"), shapes.RED, 0.86, calibre=0.0125),
           (560, 440, 5.5, 8.5, 7, 2.2, 1.1), None, 180, 4),
    Weapon("Condor", "3", shapes.heavy_rifle(rgb("#68735a"), shapes.SAND, 0.86),
           (680, 520, 5.5, 9, 5, 2.8, 0.8), 32000, 300, 12),
    Weapon("Gyrfalcon", "3", shapes.heavy_rifle(rgb("#7e2430"), shapes.GOLD, 0.92),
           (800, 600, 6.5, 10, 8, 2.2, 1.1), None, 450, 12),
    Weapon("Hornet", "1-3", shapes.assault_rifle(shapes.SAND, rgb("#f0a030")),
           (180, 150, 3, 3, 20, 2.4, 7), 2000, 40, 1.2, ASSAULT, {"_spread": 0.6},
           {"Scope": "Sight", "Clip": "CurvedClip"}, rounds_per_level=3, menu_scale=1.25),
    Weapon("Badger", "1-3", shapes.shotgun(CHERRY),
           (300, 80, 3, 2.5, 4, 3, 1.1), 2500, 44, 1.2, SHOTGUN, {"_spread": 1.5, "_shotCount": 8},
           {"Scope": "Sight", "Ammo": "Shell"}, menu_scale=1.15),
    Weapon("Wren", "1-3", shapes.pistol(shapes.DARK, WALNUT),
           (190, 110, 2.5, 2.5, 8, 1.8, 2.5), 900, 20, 0.8, PISTOL, {"_spread": 0.2},
           {"Scope": "Sight", "Clip": "GripClip"}, menu_scale=2),
    # Premium's rifle, which leads the rifles in the arsenal.
    Weapon("Merlin", "2", shapes.chassis_rifle(rgb("#2c2f36"), shapes.GOLD, 0.84),
           (540, 430, 5.5, 8.5, 7, 2.2, 1.05), 8000, 160, 4, subscriber=True),
    # The special weapons, sold for coins, so that no offer of a fully upgraded rifle names them. The launcher's grenade
    # hits everyone around where it lands; the crossbow shows its bow slack and its bolt gone from the shot until the
    # reload.
    Weapon("Shrike", "1-3", shapes.grenade_launcher(shapes.OLIVE, shapes.SAND),
           (320, 140, 3.5, 3, 1, 3.2, 0.6), 12000, 160, 3, RIFLE | {"_focusable": False, "_allowHipShot": True}, {"_spread": 0},
           {"Scope": "Sight", "Clip": None, "Ammo": "Shell"}, menu_scale=1.1, special=True,
           firing=("WeaponAreaDamage", {"_radius": 5, "_projectileTemplate": "weapons/Grenade", "_delayMultiplier": 10,
                                        "_weaponProjectile": "Projectile", "_shootingSounds": [{"_clip": "Sounds/shot_launcher"}]})),
    Weapon("Kite", "1-3", shapes.crossbow(WALNUT, shapes.DARK, shapes.BRIGHT),
           (420, 200, 4.5, 5, 1, 2.6, 0.7), 10000, 140, 3, RIFLE | {"_allowHipShot": True}, {},
           {"Clip": None}, menu_scale=1.1, special=True,
           firing=("WeaponCrossbow", {"_bowLoaded": "BowLoaded", "_bowUnloaded": "BowUnloaded", "_bolt": "CrossbowBolt",
                                      "_muzzleFireFx": "weapons/StringSnap",
                                      "_shootingSounds": [{"_clip": "Sounds/shot_crossbow"}],
                                      "_silencedShootingSounds": [{"_clip": "Sounds/shot_crossbow"}]})),
    # A festive rifle, whose lights chase along it, and one whose dragon roars in the arsenal.
    Weapon("Snowy", "2", shapes.festive_rifle(rgb("#b3202a"), rgb("#f2f2f2"), 0.84),
           (530, 430, 5.5, 8.5, 7, 2.2, 1.05), None, 170, 4,
           effects={"ChristmasWeaponAnimation": {"_lights": [f"Light{i}" for i in range(10)],
                                                 "_animation": {"keys": [[0, 0], [2, 1], [2.01, 2], [2.5, 2], [2.51, -1],
                                                                         [3, -1], [3.01, 2], [3.5, 2], [3.51, -1], [4, -1]],
                                                                "postWrap": "Loop"}}}),
    Weapon("Wyvern", "3", shapes.dragon_rifle(rgb("#3a1418"), shapes.GOLD, 0.9),
           (780, 590, 6.2, 9.8, 7, 2.3, 1.05), None, 460, 12,
           store_effects={"Roar": {"AudioSource": {"clip": "Sounds/dragon_roar", "volume": 0.9},
                                   "DragonRoarPlaySoundEffect": {"AudioSource": "."}}}),
    # The prizes of the salt-marsh event.
    Weapon("Saker", "2", shapes.chassis_rifle(rgb("#4f6b5a"), rgb("#c8b27a"), 0.82),
           (520, 420, 5, 8, 6, 2.4, 1.0), None, 200, 4, limited="SaltMarshEvent"),
    Weapon("Lanner", "3", shapes.heavy_rifle(rgb("#3f4a58"), rgb("#d8d0b8"), 0.9),
           (760, 580, 6, 9.5, 6, 2.5, 0.95), None, 420, 12, limited="SaltMarshEvent"),
]

# By family: the part at a level, alone or with the point from which the eye looks through it.
PART_SHAPES = {
    "Scope": shapes.scope,
    "Sight": shapes.sight,
    "Muzzle": shapes.muzzle,
    "Bullet": shapes.bullet,
    "Shell": shapes.shell,
    "BoxClip": lambda level: shapes.clip(level, 0.036, 0.012, 0.6),
    "CurvedClip": lambda level: shapes.clip(level, 0.1, 0.011, 1.7, length=0.064),
    "GripClip": lambda level: shapes.clip(level, 0.003, 0.004, 0, length=0.046, width=0.022),
}


def write_json(path, content):
    """One member a line, and one line for each upgrade level."""

    def lines(value, indent):
        text = json.dumps(value)
        if len(indent) + len(text) <= 110 or "_storeInfo" in value and len(indent) > 4:
            return text
        inner = indent + "  "
        if isinstance(value, list):
            return "[\n" + ",\n".join(inner + lines(item, inner) for item in value) + f"\n{indent}]"
        return "{\n" + ",\n".join(f'{inner}"{key}": {lines(item, inner)}' for key, item in value.items()) + f"\n{indent}}}"

    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"// Written by scripts/generate/weapons.py.\n{lines(content, '')}\n")


def write_model(path, meshes, slots):
    model = Model()
    for name, mesh in meshes.items():
        model.node(name, mesh=mesh, material="Finish")
    for name, position in slots.items():
        model.node(name, position)
    model.document["materials"][0]["pbrMetallicRoughness"]["roughnessFactor"] = 0.72
    model.write(path)


def write_parts():
    """Answers their meshes by name."""
    made = {f"{family}{level}": make(level) for family, make in PART_SHAPES.items() for level in (0, *LEVELS)}
    meshes = {}
    for name, part in {**made, "Silencer": shapes.silencer()}.items():
        if isinstance(part, tuple):
            meshes[name], eye, lens = part
            write_model(FOLDER / f"models/{name}Model.glb", {"Optic": meshes[name]}, {"ScopeTarget": eye})
            write_json(FOLDER / f"parts/{name}.json", {
                "base": f"{name}Model", "Scope": {"_scopeTarget": "ScopeTarget"}, "children": lens_objects(lens)})
        else:
            meshes[name] = part
            write_model(FOLDER / f"parts/{name}.glb", {"Part": part}, {})
    return meshes


def lens_objects(lens):
    """The eyepiece's glass, which shows once what lies ahead of the optic, and the point it is seen from."""
    return {
        "LensView": {"position": [round(v, 4) for v in lens.front]},
        "Lens": {
            "position": [round(v, 4) for v in lens.centre], "scale": round(2 * lens.radius, 4),
            "MeshRenderer": {"mesh": "Meshes/Quad", "material": {"shader": "ScopeLens"}},
            "ScopeRender": {
                "_textureSize": 128, "_viewTarget": "LensView", "_fov": 14, "_cullingMask": LENS_LAYERS,
                "_imageScale": [0.8, 0.8], "_startingOffset": [0.1, 0.1], "_offsetSpeed": 0.5,
            },
        },
    }


def store_info(soft, seconds, skip):
    info = {"_softCurrencyCost": round(soft / 10) * 10, "_hardCurrencyCost": max(2, round(soft / SOFT_PER_HARD))}
    if seconds:
        info |= {"_deliveryTime": {"_minutes": seconds // 60, "_seconds": seconds % 60}, "_skipDeliveryCost": skip}
    return info


def upgrade(weapon, part, level):
    share, gains = PARTS[part]
    tier = int(weapon.tier[0])
    record = {name: {"_bias": gain * (weapon.rounds_per_level if name == "_clipSize" else 1)} for name, gain in gains.items()}
    if weapon.look(part, level):
        record["_templateName"] = f"parts/{weapon.look(part, level)}"
    price = SOFT_PRICES[level - 1] * share * weapon.cost
    return record | {"_storeInfo": store_info(price, DELIVERY_SECONDS[level - 1] * tier**2, SKIP_PRICES[level - 1] * tier)}


def data(weapon):
    upgrades = {part: [upgrade(weapon, part, level) for level in LEVELS] for part in PARTS}
    upgrades["Silencer"] = [{"_silenced": True, "_storeInfo": store_info(600 * weapon.cost, 0, 0)}]
    looks = {part: weapon.look(part, 0) for part in PARTS if weapon.look(part, 0)} | {"Silencer": "Silencer"}
    params = dict(zip(("_damage", "_range", "_stability", "_maxZoom", "_clipSize", "_reloadTime", "_fireRate"), weapon.numbers))
    params |= {"_level": int(weapon.tier[0]), "_headshotDamageBonus": 400, "_zoomLevels": 2 if weapon.handling is RIFLE else 1}
    params |= {"_shotCount": 1, **weapon.more_params}
    params["partTemplates"] = [{"_name": part, "_templateName": f"parts/{look}"} for part, look in looks.items()]
    return {
        "type": "WeaponData",
        "_title": f"Weapon{weapon.name}",
        "_uniqueId": weapon.name,
        "_tier": weapon.tier,
        **weapon.handling,
        "_currencyType": "SoftWeapon" if weapon.soft else "HardWeapon",
        "_storeInfo": {"_softCurrencyCost": weapon.soft or -1, "_hardCurrencyCost": weapon.hard},
        "_templateName": f"{weapon.name}Hand",
        "_templateStoreName": f"{weapon.name}Store",
        "_thumbnailPerspName": f"{weapon.name}Persp",
        "_thumbnailFlatName": f"{weapon.name}Flat",
        **({"_limitedAvailabilityKey": weapon.limited} if weapon.limited else {}),
        **({"_isSubscriptionOnly": True} if weapon.subscriber else {}),
        **({"_isSpecial": True} if weapon.special else {}),
        "_baseParams": params,
        "_partsUpgrades": [
            {"_name": part, "_title": f"WeaponPart{part}", "_uniqueId": f"0{index}", "_upgrades": levels}
            for index, (part, levels) in enumerate(upgrades.items())
        ],
    }


def store_template(weapon):
    """The model centred over the viewer's stand, and a view point before each of its parts."""
    frame, size = weapon.frame, weapon.menu_scale
    back = min(position[2] for position, *_ in frame.body.vertices)
    offset = scale((0, -0.03, -(back + frame.muzzle[2] + 0.05) / 2), size)

    def view(point, distance):
        # A view holds the weapon with its muzzle to the left.
        _, y, z = add(scale(point, size), offset)
        return {"position": [round(-z, 3), round(y + distance * 0.21, 3), -distance], "rotation": [12, 0, 0]}

    close = 0.95 * size**0.5
    views = {
        "ScopeView": view(add(frame.scope, (0, 0.02, 0.02)), close),
        "MuzzleView": view(frame.muzzle, close),
        "ClipView": view(add(frame.clip, (0, -0.03, 0)), close),
        "GripView": view((0, -0.02, -0.03), close),
        "BodyView": view((0, 0.02, frame.clip[2]), 1.6),
    }
    model = {"base": f"{weapon.name}Model", "position": [round(value, 3) for value in offset], "scale": size}
    if weapon.frame.hidden:
        model["override"] = {name: {"active": False} for name in weapon.frame.hidden}
    return {"base": "weapons/MenuModel", **weapon.effects, "children": {"Model": model, **weapon.store_effects},
            "override": views,
            "WeaponStore": {"_body": "Body", "_scopeSlot": "ScopeSlot", "_muzzleSlot": "MuzzleSlot",
                            "_clipSlots": ["SpareClipSlot", "ClipSlot"]}}


def hand_template(weapon):
    """The model in the player's hands, with the component that fires it."""
    kind = weapon.handling["_category"]
    shot = {"Shotgun": "shot_shotgun", "Pistol": "shot_pistol", "AssaultRifle": "shot_pistol"}.get(kind, "shot_rifle")
    muzzle = [round(value, 3) for value in add(weapon.frame.muzzle, (0, 0, 0.09))]
    model = {"base": f"{weapon.name}Model", "children": {"Muzzle": {"position": muzzle}}}
    if kind == "Pistol":
        model["position"] = [-0.02, 0.04, 0.1]
    component = {
        "_muzzleTarget": "Muzzle", "_muzzleSlot": "MuzzleSlot", "_scopeSlot": "ScopeSlot", "_clipSlot": "ClipSlot",
        "_muzzleFireFx": "shooting/MuzzleFlash", "_fireDuration": 0.05,
        "_killCamBullet": "shooting/KillCamPellets" if kind == "Shotgun" else "shooting/KillCamBullet",
        "_shootingSounds": [{"_clip": f"Sounds/{shot}"}],
        "_silencedShootingSounds": [{"_clip": "Sounds/shot_silenced"}],
        "_reloadingSounds": [{"_clip": "Sounds/reload"}],
        "_animatedReloadingSounds": [{"_clip": "Sounds/reload_in"}, {"_clip": "Sounds/bolt", "_volume": 0.8}],
        "_reloadingPosition": [-0.03, -0.005, 0.04], "_reloadingRotation": [-4, -32, 28],
    }
    if kind == "Shotgun":
        firing = {"WeaponSpread": component | {"_headShotChance": 0.2, "_visibilityMask": ["Default", "Ground", "Vehicle"]}}
    else:
        name, more = weapon.firing
        firing = {name: component | more}
    # The weapon model's own source plays the reload's sounds after the first.
    sounds = {"AudioSource": {}, "PlaySFX": {"_weapon": "."}}
    return {"layer": "Weapon", **firing, **sounds, **weapon.effects, "children": {"Recoil": {"Animator": {"controller": "shooting/WeaponAnimator"},
                                                                  "children": {"Kick": {"children": {"Model": model}}}}}}


def write_weapon(weapon, part_meshes):
    frame = weapon.frame
    slots = {"Scope": frame.scope, "Muzzle": frame.muzzle, "Clip": frame.clip}
    write_model(FOLDER / f"models/{weapon.name}Model.glb", {"Body": frame.body, "Bolt": frame.bolt, **frame.extras},
                {f"{part}Slot": position for part, position in slots.items()})
    write_json(FOLDER / f"{weapon.name}.json", data(weapon))
    write_json(FOLDER / f"models/{weapon.name}Store.json", store_template(weapon))
    write_json(FOLDER / f"models/{weapon.name}Hand.json", hand_template(weapon))

    placed = [(frame.body, (0, 0, 0)), (frame.bolt, (0, 0, 0))]
    placed += [(mesh, (0, 0, 0)) for name, mesh in frame.extras.items() if name not in frame.hidden]
    placed += [(part_meshes[weapon.look(part, 1)], position) for part, position in slots.items() if weapon.look(part, 1)]
    (FOLDER / "pictures").mkdir(exist_ok=True)
    (FOLDER / f"pictures/{weapon.name}Flat.png").write_bytes(picture(placed, (0, -90, 0), 384, 128))
    (FOLDER / f"pictures/{weapon.name}Persp.png").write_bytes(picture(placed, (-14, -118, -8), 448, 224))


def write_grenade():
    """The launcher's grenade, which flies straight to where the shot lands and bursts there; the shot itself does the
    damage, so its blast hurts no one."""
    write_model(FOLDER / "models/GrenadeModel.glb", {"Grenade": shapes.grenade()}, {})
    write_json(FOLDER / "Grenade.json", {
        "layer": "Debris",
        "Rigidbody": {"mass": 1, "useGravity": False},
        "SphereCollider": {"isTrigger": True, "radius": 0.2},
        "GrenadeLauncherGrenade": {"_explosion": "weapons/GrenadeBlast", "_speed": 50, "_lifetime": 5,
                                   "_upwardsSpeed": 0, "_rotationSpeed": 6,
                                   "_explosionSound": {"_clip": "Sounds/explosion", "_volume": 0.7}},
        "children": {"Model": {"base": "weapons/models/GrenadeModel", "scale": 2.5}},
    })
    write_json(FOLDER / "GrenadeBlast.json", {"base": "props/Blast", "AudioSource": None, "Explosion": {"_radius": 0}})
    # A bow flashes nothing as it looses.
    write_json(FOLDER / "StringSnap.json", {"active": False})


def main():
    part_meshes = write_parts()
    write_model(FOLDER / "models/SlugModel.glb", {"Slug": shapes.slug()}, {})
    write_grenade()
    for weapon in WEAPONS:
        write_weapon(weapon, part_meshes)


if __name__ == "__main__":
    main()
