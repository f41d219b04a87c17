"""The human figure's clips. A pose maps bones to Euler angles in degrees.

A positive X angle leans the trunk forward and swings a limb back; a positive Z angle swings a limb to the right.
"Shift" moves the hips; unless the clip says otherwise they also sink until the lowest foot touches the ground.
"""

import math

from human_skeleton import PARENT, REST, SIDES, local_position
from lowpoly import add, compose, euler, rotate

ZERO = (0, 0, 0)


def wave(phase, offset=0.0):
    return math.sin(2 * math.pi * (phase + offset))


def both(**bones):
    """Gives the right side these angles and the left side their mirror image."""
    return {side + bone: (x, y * sign, z * sign) for side, sign in SIDES for bone, (x, y, z) in bones.items()}


def layered(*poses):
    total = {}
    for pose in poses:
        for bone, angles in pose.items():
            total[bone] = add(total.get(bone, ZERO), angles)
    return total


def keyed(*keys):
    """Eases through (phase, pose) keys."""

    def pose_at(phase):
        (start, first), (end, second) = next(pair for pair in zip(keys, keys[1:]) if phase <= pair[1][0])
        share = (phase - start) / (end - start)
        share = share * share * (3 - 2 * share)
        bones = dict.fromkeys([*first, *second])
        return {b: tuple(p + (q - p) * share for p, q in zip(first.get(b, ZERO), second.get(b, ZERO))) for b in bones}

    return pose_at


STAND = both(UpperArm=(3, 0, 4), LowerArm=(-14, 0, 0), UpperLeg=(-2, 5, 2), LowerLeg=(4, 0, 0), Foot=(-2, 0, -2))


def breathing(phase):
    sway = wave(phase)
    return {"Chest": (1.2 * wave(2 * phase), 0, 0), "Hips": (0, 0, sway), "Spine": (0, 0, -1.5 * sway),
            "LeftUpperLeg": (0, 0, -1.6 * sway), "RightUpperLeg": (0, 0, -1.6 * sway), "Shift": (0.01 * sway, 0, 0),
            "Head": (0, 3 * wave(phase, 0.2), 0)}


def alive(pose):
    return lambda phase: layered({**STAND, **(pose(phase) if callable(pose) else pose)}, breathing(phase))


def stride(phase, reach, knee_lift, arm_swing, elbow, lean):
    pose = {"Hips": (lean * 0.4, -5 * wave(phase), 0), "Spine": (lean * 0.6, 3 * wave(phase), 0),
            "Chest": (0, 7 * wave(phase), 0), "Head": (-lean * 0.7, -5 * wave(phase), 0)}
    for side, sign in SIDES:
        own = phase + (0 if sign > 0 else 0.5)
        forward = wave(own)
        swinging = max(0, wave(own, 0.32)) ** 1.5
        thigh = -reach * forward - knee_lift * 0.2 * swinging - lean * 0.9
        knee = 6 + lean + knee_lift * swinging
        pose[side + "UpperLeg"] = (thigh, 0, -sign)
        pose[side + "LowerLeg"] = (knee, 0, 0)
        pose[side + "Foot"] = (-(thigh + knee) * 0.45 * (1 - swinging), 0, 0)
        pose[side + "UpperArm"] = (arm_swing * forward + lean, 0, sign * 5)
        pose[side + "LowerArm"] = (-elbow + 10 * forward, 0, 0)
    return pose


def walk(phase):
    return stride(phase, reach=24, knee_lift=55, arm_swing=20, elbow=20, lean=3)


def run(phase):
    return {**stride(phase, reach=40, knee_lift=92, arm_swing=42, elbow=85, lean=13), "Shift": (0, 0.09 * wave(phase) ** 2, 0)}


def glance(yaw, pitch=0):
    return {"Head": (pitch, yaw * 0.5, 0), "Neck": (0, yaw * 0.25, 0), "Chest": (0, yaw * 0.25, 0)}


LOOK_AROUND = keyed((0, {}), (0.15, glance(-75)), (0.35, glance(-65, -8)), (0.55, glance(75)), (0.8, glance(60, -8)), (1, {}))
CROUCH = {**both(UpperLeg=(-28, 10, 7), LowerLeg=(42, 0, 0), Foot=(-16, 0, -6), UpperArm=(-14, 0, 16), LowerArm=(-70, 0, 0)),
          "Spine": (16, 0, 0), "Shift": (0, 0, -0.04)}


def caution(phase):
    return layered(CROUCH, LOOK_AROUND(phase), {"Head": (-16, 0, 0)})


# Down on the heels behind cover, low enough that a wall at chest height hides the head, forearms on the knees.
HUNKER = {**both(UpperLeg=(-100, 8, 8), LowerLeg=(132, 0, 0), Foot=(-32, 0, 0), UpperArm=(-38, -18, 12),
                 LowerArm=(-62, 0, 0)), "Spine": (28, 0, 0), "Chest": (12, 0, 0), "Neck": (-10, 0, 0), "Head": (-22, 0, 0)}


def hunkered(phase):
    """Breathing, and now and then a glance to either side of the cover."""
    return layered(HUNKER, {"Chest": (1.5 * wave(2 * phase), 0, 0)},
                   keyed((0, {}), (0.3, {}), (0.4, glance(-35)), (0.55, {}), (0.75, {}), (0.85, glance(35)), (1, {}))(phase))


def aim(elevation):
    return {**STAND, "LeftUpperLeg": (-14, 0, -5), "LeftLowerLeg": (12, 0, 0), "RightUpperLeg": (10, 12, 6),
            "Chest": (-elevation * 0.3, 0, 0), "Head": (4 - elevation * 0.6, 0, 0),
            "RightUpperArm": (-86 - elevation * 0.7, -16, 0), "RightLowerArm": (-4, 0, 0), "RightHand": (0, 0, 16),
            "LeftUpperArm": (-78 - elevation * 0.7, 22, 0), "LeftLowerArm": (-10, 0, 16)}


RECOIL = layered(aim(0), both(LowerArm=(-18, 0, 0)), {"Chest": (-4, 0, 0)})
TEXTING = {**both(UpperArm=(-12, -22, 2), LowerArm=(-92, 0, 0)), "Head": (24, 0, 0), "Neck": (10, 0, 0)}
PHONE = {"RightUpperArm": (-42, -14, 14), "RightLowerArm": (-142, 0, 0), "Head": (3, 0, -7)}
WATCH = {**STAND, "LeftUpperArm": (-35, 55, -25), "LeftLowerArm": (-95, 0, 0), "Head": (26, -10, 0)}
STRETCH = {**STAND, **both(UpperArm=(-155, 0, -20), LowerArm=(-25, 0, 0)), "Chest": (-10, 0, 0), "Head": (-12, 0, 0)}
GUARD = both(UpperArm=(22, -62, 12), LowerArm=(-62, 0, 0), UpperLeg=(0, 8, 6), Foot=(0, 0, -6))
SIT = {**both(UpperLeg=(-86, 6, 0), LowerLeg=(86, 0, 0), Foot=ZERO, UpperArm=(-16, -14, 0), LowerArm=(-48, 0, 0))}
HANDS_UP = both(UpperArm=(-80, 70, 0), LowerArm=(-95, 0, 0))


def talk(phase):
    return {"RightUpperArm": (-14 - 8 * wave(2 * phase), 12 * wave(phase), 6), "RightLowerArm": (-72 - 20 * wave(3 * phase), 0, 0),
            "LeftLowerArm": (-38 - 22 * wave(phase, 0.3), 0, 0), "Head": (4 * wave(4 * phase), 0, 0)}


def greet(phase):
    return {"RightUpperArm": (-105, 75, 0), "RightLowerArm": (-60 + 24 * wave(3 * phase), 0, 0)}


HEAD_STRUCK = {**STAND, **both(UpperArm=(-40, 0, 22), LowerArm=(-95, 0, 0)), "Head": (-32, 12, 0), "Chest": (-14, 0, 0)}
BODY_STRUCK = {**CROUCH, **both(UpperArm=(-16, -48, 6), LowerArm=(-85, 0, 0)), "Spine": (24, 0, 0), "Chest": (14, 0, 0)}
TOPPLING = {**both(UpperArm=(-55, 0, 35), LowerArm=(-35, 0, 0), UpperLeg=(-12, 0, 5), LowerLeg=(55, 0, 0)),
            "Hips": (-42, 0, 0), "Head": (-20, 0, 0), "Shift": (0, -0.36, -0.3)}
ON_BACK = {**both(UpperArm=(4, 0, 55), LowerArm=(-12, 0, 20), UpperLeg=(2, 14, 9), Foot=(30, 0, 0)), "Hips": (-90, 0, 0),
           "LeftUpperLeg": (-14, -20, -10), "LeftLowerLeg": (32, 0, 0), "Head": (0, 40, 0), "Shift": (0, -0.84, -0.62)}
KNEELING = {**BODY_STRUCK, **both(UpperLeg=(-18, 0, 5), LowerLeg=(105, 0, 0), Foot=(40, 0, 0)), "Shift": (0, -0.46, 0.15)}
FACE_DOWN = {**both(UpperArm=(0, 0, 25), UpperLeg=(-2, 0, 8), LowerLeg=(6, 0, 0), Foot=(65, 0, 0)), "Hips": (90, 0, 0),
             "RightUpperArm": (0, 0, 125), "RightLowerArm": (0, 0, 45), "Head": (0, -65, 0), "Shift": (0, -0.84, 0.6)}


def gesture(pose):
    return keyed((0, STAND), (0.25, pose), (0.7, pose), (1, STAND))


# name: (seconds, samples, pose at a phase, whether the feet are kept on the ground)
CLIPS = {
    "Idle": (4.0, 16, alive({}), True),
    "Walk": (1.04, 24, walk, True),
    "Run": (0.66, 20, run, True),
    "LookAround": (4.0, 32, alive(LOOK_AROUND), True),
    "Caution": (2.6, 32, caution, True),
    "Cover": (5.0, 40, hunkered, True),
    "Aim": (1.0, 1, lambda _: aim(0), True),
    "AimUp": (1.0, 1, lambda _: aim(60), True),
    "Shoot": (0.9, 27, keyed((0, aim(0)), (0.12, aim(0)), (0.2, RECOIL), (0.5, aim(0)), (1, aim(0))), True),
    "HitHead": (0.9, 18, keyed((0, STAND), (0.15, HEAD_STRUCK), (0.4, HEAD_STRUCK), (1, STAND)), True),
    "HitBody": (0.9, 18, keyed((0, STAND), (0.15, BODY_STRUCK), (0.5, BODY_STRUCK), (1, STAND)), True),
    "KillHead": (1.1, 22, keyed((0, STAND), (0.14, HEAD_STRUCK), (0.5, TOPPLING), (0.8, ON_BACK), (1, ON_BACK)), False),
    "KillBody": (1.5, 30, keyed((0, STAND), (0.15, {**BODY_STRUCK, "Shift": (0, -0.06, -0.08)}), (0.5, KNEELING),
                                (0.85, FACE_DOWN), (1, FACE_DOWN)), False),
    "Texting": (4.0, 16, alive(TEXTING), True),
    "Phone": (4.0, 16, alive(PHONE), True),
    "Talk": (4.0, 40, alive(talk), True),
    "Guard": (5.0, 16, alive(GUARD), True),
    "Sit": (4.0, 8, lambda phase: layered(SIT, {"Chest": (1.2 * wave(phase), 0, 0)}), True),
    "HandsUp": (2.0, 16, alive(HANDS_UP), True),
    "Wave": (2.0, 24, alive(greet), True),
    "CheckWatch": (2.4, 20, gesture(WATCH), True),
    "Stretch": (3.0, 20, gesture(STRETCH), True),
}


def lowest_sole(pose):
    places = {None: (ZERO, (0, 0, 0, 1))}
    for bone, parent in PARENT.items():
        origin, rotation = places[parent]
        places[bone] = (add(origin, rotate(rotation, local_position(bone))), compose(rotation, euler(pose.get(bone, ZERO))))
    feet = [places[side + "Foot"] for side, _ in SIDES]
    return min(add(origin, rotate(rotation, (0, -0.08, z)))[1] for origin, rotation in feet for z in (-0.07, 0.17))


def add_clips(model):
    for name, (seconds, samples, pose_at, grounded) in CLIPS.items():
        poses = [pose_at(sample / samples) for sample in range(samples + 1)]
        rotations = {bone: [euler(pose.get(bone, ZERO)) for pose in poses] for bone in PARENT}
        sinks = [(0, -lowest_sole(pose) if grounded else 0, 0) for pose in poses]
        hips = [add(add(REST["Hips"], pose.get("Shift", ZERO)), sink) for pose, sink in zip(poses, sinks)]
        events = [(seconds, "FallEnded")] if name.startswith("Kill") else []
        model.clip(name, seconds, rotations, {"Hips": hips}, events)
