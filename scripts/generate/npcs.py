#!/usr/bin/env python3
"""Writes the stock that crowd figures are put together from as a mission is set up: skeletons with three levels of
detail, the shapes that change their bodies and faces, clothes to dress them in, and the descriptions in "NPCs" that
the people draw from."""

import json
import math

import human_body
from human import to_text
from human_body import TORSO, TORSO_WEIGHTS, WOMAN_TORSO, Look, arm_sections, build_body, sides
from human_skeleton import PARENT, REST, SIDES, skeleton_model
from lowpoly import CONTENT, Mesh, ellipse, rgb

RESOURCES = CONTENT / "resources"
NPC = RESOURCES / "people" / "npc"
LEVELS = range(3)

# Skin and hair of each skeleton; the clothes under the outfits are plain.
SKELETONS = [
    Look("ManFair", "#e8b996", "#4d3020", "#d8d8d2", "#35507c"),
    Look("ManDeep", "#63412c", "#1d1a19", "#8d9299", "#33363d", beard=True),
    Look("WomanTan", "#cf9868", "#4d3020", "#e0dcd2", "#35507c", "ponytail", "short"),
]

# Light, so that the tint of each dressing shows as it is.
CLOTH = rgb("#f2f2f2")
LINING = rgb("#b8b8b8")


def dominant(weights):
    return max(weights, key=lambda pair: pair[1])[0] if weights else None


def vertices(mesh):
    """Position and main bone of each vertex, in the order of the mesh's vertex list."""
    return [(position, dominant(weights)) for position, _, _, weights in mesh.vertices]


# The shapes. Each gives a vertex's offset from its rest position and main bone.

TORSO_BONES = ("Hips", "Spine", "Chest")


def heavy(position, bone):
    x, y, z = position
    if bone in TORSO_BONES:
        belly = math.exp(-(((y - 1.12) / 0.16) ** 2))
        push = 0.05 + 0.22 * belly
        return (x * push, 0, z * push + (0.03 * belly if z > 0 else 0))
    if bone and (bone.endswith("UpperArm") or bone.endswith("UpperLeg")):
        centre = REST[bone][0]
        return ((x - centre) * 0.16, 0, z * 0.16)
    if bone == "Neck":
        return (x * 0.12, 0, z * 0.12)
    return (0, 0, 0)


def slim(position, bone):
    return tuple(-0.55 * value for value in heavy(position, bone))


HEAD_CENTRE = (0, 1.67, 0.0)


def face_broad(position, bone):
    x, y, z = position
    if bone != "Head" or y > 1.72:
        return (0, 0, 0)
    return (x * 0.14, 0, -max(z, 0) * 0.05)


def face_long(position, bone):
    x, y, z = position
    if bone != "Head" or y > HEAD_CENTRE[1]:
        return (0, 0, 0)
    return (-x * 0.06, (y - HEAD_CENTRE[1]) * 0.14, 0)


def smile(position, bone):
    x, y, z = position
    if bone != "Head" or not 1.598 <= y <= 1.616 or z < 0.09:
        return (0, 0, 0)
    return (x * 0.12, 0.006 * min(abs(x) / 0.021, 1), 0)


def brows_up(position, bone):
    x, y, z = position
    if bone != "Head" or not 1.7 <= y <= 1.72 or z < 0.085:
        return (0, 0, 0)
    return (0, 0.007, 0)


def frame(name, shape, mesh):
    offsets = [[round(value, 5) + 0.0 for value in shape(p, b)] for p, b in vertices(mesh)]
    return {"name": name, "deltaVertices": offsets}


def write_shape(path, name, shape, meshes):
    """Blend data of one shape for the three levels of a figure."""
    data = {"type": "BlendshapeData",
            "meshLod": [{"lodLevel": f"LOD{level}", "blendshapeFrame": frame(name, shape, meshes[level])} for level in LEVELS]}
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"// Written by scripts/generate/npcs.py.\n{json.dumps(data, separators=(',', ':'))}\n")


# The clothes: shells a little wider than the body, skinned to bones named like the skeleton's.


def jacket(is_woman, detail):
    human_body.DETAIL = detail
    try:
        mesh = Mesh()
        sections = (WOMAN_TORSO if is_woman else TORSO)[2:8]
        weights = TORSO_WEIGHTS[2:8]
        rings = [ellipse((0, y, z), w * 1.09 + 0.006, d * 1.1 + 0.006, sides(12), 0.8) for y, w, d, z in sections]
        if is_woman:
            # A coat: the hem flares over the hips and follows the thighs, as a skirt does.
            hem = [(0.9, 0.205, 0.135, 0.3), (0.7, 0.22, 0.15, 0.8)]
            rings = [ellipse((0, y, -0.005), w, d, sides(12), 0.8) for y, w, d, _ in reversed(hem)] + rings
        mesh.loft(rings, lambda band, _: LINING if band == len(rings) - 2 else CLOTH, None)
        if is_woman:
            _bind_coat(mesh, rings, sections, weights)
        else:
            _bind_rings(mesh, rings, weights)
        for side, sign in SIDES:
            arm = arm_sections(side + "UpperArm", side + "LowerArm", side + "Hand")[:6]
            sleeve = [ellipse((sign * x, y, 0), r * 1.15 + 0.005, (r * 1.15 + 0.005) * 1.08, sides(8)) for y, x, r, _ in arm]
            mesh.loft(sleeve, lambda band, _: LINING if band == len(sleeve) - 2 else CLOTH, [s[3] for s in arm])
        return mesh
    finally:
        human_body.DETAIL = 0


def _rebuild(mesh, weight_of):
    """Gives each vertex of the mesh the weights that `weight_of` finds for its position."""
    rebuilt = {}
    for position, normal, colour, _ in mesh.vertices:
        rebuilt[(position, normal, colour, tuple(weight_of(position).items()))] = len(rebuilt)
    remap = {index: rebuilt[(p, n, c, tuple(weight_of(p).items()))] for index, (p, n, c, _) in enumerate(mesh.vertices)}
    mesh.vertices = rebuilt
    mesh.indices = [remap[index] for index in mesh.indices]


def _bind_rings(mesh, rings, weights):
    heights = [ring[0][1] for ring in rings]

    def weight_of(position):
        nearest = min(range(len(heights)), key=lambda ring: abs(heights[ring] - position[1]))
        return weights[nearest]

    _rebuild(mesh, weight_of)


def _bind_coat(mesh, rings, sections, weights):
    heights = [section[0] for section in sections]

    def weight_of(position):
        x, y, _ = position
        if y < 0.95:
            follow = min(1, (0.95 - y) / 0.25) * 0.8
            right = min(1, max(0, 0.5 + x * 6))
            return {"Hips": 1 - follow, "RightUpperLeg": follow * right, "LeftUpperLeg": follow * (1 - right)}
        nearest = min(range(len(heights)), key=lambda ring: abs(heights[ring] - y))
        return weights[nearest]

    _rebuild(mesh, weight_of)


def figure_model(meshes, prefix, material):
    model = skeleton_model()
    model.skin(REST)
    for level in LEVELS:
        model.node(f"{prefix}{level}", mesh=meshes[level], material=material)
    return model


def nested(leaves):
    """The template's children: each leaf under the bone that carries it, below the skeleton's root."""
    def node(bone):
        below = {child: node(child) for child, parent in PARENT.items() if parent == bone}
        below.update(leaves.get(bone, {}))
        return {"children": below} if below else {}

    return {"Hips": node("Hips")}


def lod_group(prefix, hands=False):
    group = {f"lod{level}": f"{prefix}{level}" for level in LEVELS}
    if hands:
        group.update({"rightHandAttachment": "RightGrip", "leftHandAttachment": "LeftGrip"})
    return group


def write_skeleton(look):
    meshes = [build_body(look, level) for level in LEVELS]
    name = f"{look.name}Skeleton"
    figure_model(meshes, "Lod", "Clothes").write(NPC / f"{name}.glb")
    # The grips match the figure's, so that what a hand holds points the same way.
    grips = {side + "Hand": {side + "Grip": {"position": [0, -0.075, 0.01], "rotation": [90, 0, 0]}} for side, _ in SIDES}
    write_asset(NPC / f"{name}.json", {"base": f"people/npc/{name}.glb", "NpcLodGroupData": lod_group("Lod", True),
                                          "children": nested(grips)})
    shapes = {"Heavy": heavy, "Slim": slim, "FaceBroad": face_broad, "FaceLong": face_long, "Smile": smile,
              "BrowsUp": brows_up}
    for shape_name, shape in shapes.items():
        write_shape(NPC / "shapes" / f"{look.name}{shape_name}.json", shape_name, shape, meshes)
    return [len(mesh.indices) // 3 for mesh in meshes]


def write_outfit(name, is_woman):
    meshes = [jacket(is_woman, level) for level in LEVELS]
    figure_model(meshes, "OutfitLod", "Outfit").write(NPC / f"{name}.glb")
    write_asset(NPC / f"{name}Clothes.json", {"base": f"people/npc/{name}.glb", "NpcLodGroupData": lod_group("OutfitLod")})
    write_shape(NPC / "shapes" / f"{name}Heavy.json", "Heavy", heavy, meshes)
    return [len(mesh.indices) // 3 for mesh in meshes]


def write_asset(path, asset):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"// Written by scripts/generate/npcs.py.\n{to_text(asset)}\n")


def setups(prefix, **weights):
    return [{"weight": weight, "blendshapeData": f"people/npc/shapes/{prefix}{name}"} for name, weight in weights.items()]


# Shares of the view's height below which levels 0, 1 and 2 give way.
LOD_DESCRIPTION = {"lod0Factor": 0.15, "lod1Factor": 0.05, "lod2Factor": 0.003}

# name: skeleton, body, face, expressions (on the blend shapes' scale of 0 to 100), outfit and the outfit's build
DESCRIPTIONS = {
    "ManFairJacket": ("ManFair", {"Slim": 0.6}, {"FaceBroad": 0.5}, {"Smile": 70}, "ManJacket"),
    "ManFairHeavy": ("ManFair", {"Heavy": 0.9}, {"FaceLong": 0.6}, {"BrowsUp": 80}, "ManJacketHeavy"),
    "ManDeepJacket": ("ManDeep", {"Heavy": 0.3}, {"FaceLong": 0.4, "FaceBroad": 0.3}, {"Smile": 40}, "ManJacket"),
    "ManDeepPlain": ("ManDeep", {"Slim": 0.3}, {"FaceBroad": 0.8}, {}, None),
    "WomanTanCoat": ("WomanTan", {"Slim": 0.4}, {"FaceLong": 0.5}, {"Smile": 80}, "WomanCoat"),
    "WomanTanPlain": ("WomanTan", {"Heavy": 0.5}, {"FaceBroad": 0.4}, {"BrowsUp": 60}, None),
}


def main():
    for look in SKELETONS:
        print(look.name, "triangles by level:", write_skeleton(look))
    for name, is_woman in (("ManJacket", False), ("WomanCoat", True)):
        print(name, "triangles by level:", write_outfit(name, is_woman))
    write_asset(NPC / "ManJacket.json", {"type": "NpcOutfit", "template": "people/npc/ManJacketClothes"})
    write_asset(NPC / "ManJacketHeavy.json", {"type": "NpcOutfit", "template": "people/npc/ManJacketClothes",
                                              "body": setups("ManJacket", Heavy=0.9)})
    write_asset(NPC / "WomanCoat.json", {"type": "NpcOutfit", "template": "people/npc/WomanCoatClothes"})
    for sex in ("Man", "Woman"):
        base = {"base": "people/PersonFigure", "override": {"Body": None}}
        write_asset(NPC / f"{sex}NpcBase.json", base)
    # The stock that the descriptions are put together from, for the authoring tools.
    write_asset(NPC / "NpcVisualDescriptionDatasheet.json", {
        "type": "NpcVisualDescriptionDatasheet", "manBase": "people/npc/ManNpcBase", "womanBase": "people/npc/WomanNpcBase",
        "manTemplate": "people/npc/ManFairSkeleton", "womanTemplate": "people/npc/WomanTanSkeleton",
        "npcLodDescription": LOD_DESCRIPTION, "body": setups("ManFair", Heavy=1, Slim=1),
        "ethnicities": setups("ManFair", FaceBroad=1, FaceLong=1), "expressions": setups("ManFair", Smile=100, BrowsUp=100),
        "ManOutfitsutfits": ["people/npc/ManJacket", "people/npc/ManJacketHeavy"], "WomanOutfitsutfits": ["people/npc/WomanCoat"]})
    for name, (skeleton, body, face, expressions, outfit) in DESCRIPTIONS.items():
        sex = "Woman" if skeleton.startswith("Woman") else "Man"
        asset = {"type": "NpcVisualDescription", "npcBase": f"people/npc/{sex}NpcBase",
                 "template": f"people/npc/{skeleton}Skeleton", "npcLodDescription": LOD_DESCRIPTION,
                 "body": setups(skeleton, **body), "ethnicity": setups(skeleton, **face),
                 "expressions": setups(skeleton, **expressions)}
        if outfit:
            asset["outfit"] = f"people/npc/{outfit}"
        write_asset(RESOURCES / "NPCs" / f"{name}.json", asset)


if __name__ == "__main__":
    main()
