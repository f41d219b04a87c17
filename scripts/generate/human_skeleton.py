"""The human figure's bones. At rest it stands facing +Z with its arms hanging and no bone is rotated."""

from lowpoly import Model, sub

SIDES = (("Left", -1), ("Right", 1))


def _bones():
    bones = {
        "Hips": (None, (0, 0.96, 0)),
        "Spine": ("Hips", (0, 1.08, 0)),
        "Chest": ("Spine", (0, 1.24, 0)),
        "Neck": ("Chest", (0, 1.50, 0)),
        "Head": ("Neck", (0, 1.58, 0)),
    }
    for side, sign in SIDES:
        bones[side + "UpperArm"] = ("Chest", (sign * 0.205, 1.43, 0))
        bones[side + "LowerArm"] = (side + "UpperArm", (sign * 0.225, 1.15, 0))
        bones[side + "Hand"] = (side + "LowerArm", (sign * 0.235, 0.90, 0))
        bones[side + "UpperLeg"] = ("Hips", (sign * 0.09, 0.92, 0))
        bones[side + "LowerLeg"] = (side + "UpperLeg", (sign * 0.095, 0.50, 0))
        bones[side + "Foot"] = (side + "LowerLeg", (sign * 0.10, 0.08, 0))
    return bones


PARENT = {name: parent for name, (parent, _) in _bones().items()}
REST = {name: position for name, (_, position) in _bones().items()}


def local_position(bone):
    return sub(REST[bone], REST[PARENT[bone]]) if PARENT[bone] else REST[bone]


def skeleton_model():
    model = Model()
    for bone, parent in PARENT.items():
        model.node(bone, local_position(bone), parent)
    return model
