#!/usr/bin/env python3
"""Writes the human figure: its model and clips, its rig of colliders and joints, and a body for each look."""

import json

from human_body import Look, build_body
from human_clips import add_clips
from human_skeleton import PARENT, REST, SIDES, skeleton_model
from lowpoly import CONTENT

PEOPLE = CONTENT / "resources" / "people"

FAIR, TAN, BROWN, DEEP = "#e8b996", "#cf9868", "#9a6642", "#63412c"
BLACK, CHESTNUT, BLOND, GREY, GINGER = "#1d1a19", "#4d3020", "#d9b45f", "#b4b4b0", "#a84a1e"
JEANS, KHAKI, CHARCOAL, WHITE = "#35507c", "#a8966c", "#33363d", "#eeeeea"

# The first looks stand out, so that a briefing can name them. The plain ones make up the crowd.
LOOKS = [
    Look("ManRedJacket", FAIR, BLACK, "#c8281e", CHARCOAL, shirt=WHITE, sunglasses=True),
    Look("ManWhiteSuit", TAN, BLACK, WHITE, WHITE, shirt="#26262b", tie="#c8281e", hat="fedora", hat_colour=WHITE),
    Look("ManBlackSuit", FAIR, CHESTNUT, "#202228", "#202228", "bald", shirt=WHITE, tie="#111114", sunglasses=True),
    Look("ManYellowShirt", DEEP, BLACK, "#f2c81e", JEANS, sleeves="short", beard=True, shoes=WHITE),
    Look("ManGreenCap", FAIR, GINGER, "#d8d8d2", KHAKI, sleeves="short", hat="cap", hat_colour="#1faa3c", backpack="#1f7a34"),
    Look("ManPurpleCoat", BROWN, BLACK, "#7a2fb0", "#24242a", shirt="#f2c81e", hat="fedora", hat_colour="#4a1d6e", beard=True),
    Look("ManInmate", TAN, BLACK, "#f0701a", "#f0701a", "bald", sleeves="short", shoes=WHITE),
    Look("ManGunman", TAN, BLACK, "#25282a", "#3d4435", vest="#4a5240", hat="beanie", hat_colour="#1b1b1e", beard=True),
    Look("ManPolice", BROWN, BLACK, "#6f9fd6", "#1c2748", vest="#1c2748", sleeves="short", hat="cap", hat_colour="#1c2748"),
    Look("ManWorker", FAIR, CHESTNUT, "#7d8288", JEANS, vest="#ff8a1e", hat="helmet", hat_colour="#f5d020", shoes="#6b4424"),
    Look("WomanRedDress", FAIR, BLOND, "#d0202e", "#d0202e", "long", "none", "skirt", "#8c1420", sunglasses=True),
    Look("WomanBlueSuit", BROWN, BLACK, "#1f62d0", "#1f62d0", "ponytail", leg_wear="skirt", shirt=WHITE),
    Look("WomanPinkRunner", TAN, CHESTNUT, "#f0559e", "#26262b", "ponytail", "none", "shorts", WHITE),
    Look("ManGreyShirt", FAIR, CHESTNUT, "#8d9299", JEANS, sleeves="short"),
    Look("ManBrownJacket", TAN, GREY, "#6e4c30", CHARCOAL, shirt="#c9c4b4", beard=True),
    Look("ManNavySweater", DEEP, BLACK, "#34496b", KHAKI, shoes="#5a3a20"),
    Look("ManTourist", FAIR, BLOND, "#6fa8a4", KHAKI, sleeves="short", leg_wear="shorts", shoes="#c9c4b4"),
    Look("WomanBeigeCoat", FAIR, GINGER, "#c7b08c", CHARCOAL, "long", shirt=WHITE),
    Look("WomanTealTop", DEEP, BLACK, "#3f8a86", JEANS, "ponytail", "short", shoes=WHITE),
    Look("WomanGreySkirt", TAN, CHESTNUT, "#d9d4c8", "#5c6068", "long", "short", "skirt"),
]


def capsule(centre, radius, height, axis="Y"):
    return "CapsuleCollider", {"center": centre, "radius": radius, "height": height, "axis": axis}


def limb_shapes():
    """Bone: (collider type, fields), for the hit colliders and the ragdoll alike."""
    shapes = {}
    for side, sign in SIDES:
        shapes[side + "UpperArm"] = capsule([sign * 0.01, -0.13, 0], 0.06, 0.38)
        shapes[side + "LowerArm"] = capsule([sign * 0.005, -0.18, 0], 0.05, 0.42)
        shapes[side + "UpperLeg"] = capsule([0, -0.2, 0], 0.09, 0.54)
        shapes[side + "LowerLeg"] = capsule([0, -0.23, 0.01], 0.07, 0.52)
    return shapes


def hit_colliders():
    def on(bone, name, kind, fields, **node):
        return bone, {name: {"layer": "PersonHit", **node, kind: fields}}

    yield on("Head", "HeadHit", "SphereCollider", {"radius": 0.135}, tag="Head", position=[0, 0.1, 0.01])
    yield on("Chest", "BodyHit", "BoxCollider", {"size": [0.38, 0.44, 0.25]}, position=[0, 0.08, 0])
    yield on("Hips", "HipsHit", "BoxCollider", {"size": [0.35, 0.3, 0.23]}, position=[0, 0.02, 0])
    for bone, (kind, fields) in limb_shapes().items():
        yield on(bone, bone + "Hit", kind, fields)


def ragdoll():
    # bone: (mass, the bone it hangs from, least angles, greatest angles)
    parts = {
        "Hips": (16, None, None, None),
        "Spine": (20, "Hips", [-20, -25, -20], [45, 25, 20]),
        "Head": (5, "Spine", [-35, -60, -25], [40, 60, 25]),
    }
    for side, sign in SIDES:
        arm, leg = sorted([sign * -10, sign * 100]), sorted([sign * -10, sign * 35])
        parts[side + "UpperArm"] = (3.5, "Spine", [-130, -45, arm[0]], [55, 45, arm[1]])
        parts[side + "LowerArm"] = (2.5, side + "UpperArm", [-140, -5, -5], [0, 5, 5])
        parts[side + "UpperLeg"] = (8, "Hips", [-95, -20, leg[0]], [30, 20, leg[1]])
        parts[side + "LowerLeg"] = (5, side + "UpperLeg", [0, -3, -3], [130, 3, 3])
    shapes = {
        "Hips": ("BoxCollider", {"size": [0.33, 0.24, 0.21]}),
        "Spine": ("BoxCollider", {"center": [0, 0.22, 0], "size": [0.35, 0.42, 0.22]}),
        "Head": ("SphereCollider", {"center": [0, 0.1, 0], "radius": 0.11}),
        **limb_shapes(),
    }

    bones = {}
    for bone, (mass, parent, least, greatest) in parts.items():
        kind, fields = shapes[bone]
        body = {"mass": mass, "drag": 0.1, "angularDrag": 3, "useGravity": False, "startAsleep": True, "interpolate": True}
        bones[bone] = {"position": list(REST[bone]), "Rigidbody": body, kind: {**fields, "enabled": False}}
        if parent:
            bones[bone]["CharacterJoint"] = {"connectedBody": "../" + parent, "minAngles": least, "maxAngles": greatest}
    return bones


def rig():
    extras = dict(hit_colliders())
    for side, _ in SIDES:
        # What a hand holds points along its own +Z: at the ground while the arm hangs, ahead while it aims.
        extras[side + "Hand"] = {side + "Grip": {"position": [0, -0.075, 0.01], "rotation": [90, 0, 0]}}

    def bone_node(bone):
        below = {child: bone_node(child) for child, parent in PARENT.items() if parent == bone}
        children = {name: node for name, node in {**below, **extras.get(bone, {})}.items() if node}
        return {"children": children} if children else {}

    return {
        "base": "people/HumanModel.glb",
        "Animator": {"controller": "people/animators/Human"},
        "children": {"Hips": bone_node("Hips"), "Ragdoll": {"layer": "Ragdoll", "children": ragdoll()}},
    }


def to_text(value, indent=""):
    """JSON that keeps on one line whatever fits there."""
    flat = json.dumps(value)
    if len(indent + flat) <= 100 or not isinstance(value, dict):
        return flat
    inner = indent + "  "
    members = ",\n".join(f"{inner}{json.dumps(key)}: {to_text(item, inner)}" for key, item in value.items())
    return f"{{\n{members}\n{indent}}}"


def write_template(path, template):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"// Written by scripts/generate/human.py.\n{to_text(template)}\n")


def dressed(look):
    model = skeleton_model()
    model.skin(REST)
    model.node("Body", mesh=build_body(look), material="Clothes")
    return model


def main():
    model = dressed(LOOKS[0])
    add_clips(model)
    model.write(PEOPLE / "HumanModel.glb")
    write_template(PEOPLE / "HumanFigure.json", rig())
    for look in LOOKS:
        dressed(look).write(PEOPLE / "bodies" / f"{look.name}Body.glb")
        body = {"SkinnedMeshRenderer": {"mesh": f"people/bodies/{look.name}Body.glb#Body"}}
        write_template(PEOPLE / "looks" / f"{look.name}.json", {"base": "people/PersonFigure", "override": {"Body": body}})


if __name__ == "__main__":
    main()
