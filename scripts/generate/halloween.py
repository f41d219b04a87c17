#!/usr/bin/env python3
"""Writes the Halloween match's content: the three zombies' bodies and clips, and the mode's 32 sounds.

The zombies are the human figure with another look and clips of their own: a shamble, a lurching run, a lunge that
strikes, and the figure's own falls. Their heads are a part of their own, "ManHeads", with texture coordinates, so
that the match's texture setter can give them a rotting skin and its normal map. Everything goes into
content/resources/liveevents/halloween/.
"""

import math
import random
import struct
import wave
import zlib

import figure_lods
import human_body
from figure_lods import add_coarser_bodies
from human_body import Look, build_body
from human_clips import CLIPS, STAND, both, keyed, layered, stride, wave as cycle
from human_skeleton import REST
from lowpoly import CONTENT
from human import dressed, write_template
from human_skeleton import SIDES, skeleton_model
import human_clips
import sounds as synth

BUNDLE = CONTENT / "resources" / "liveevents" / "halloween"

ROT, PALLID, BRUISE = "#7f9a6a", "#a9b39a", "#5d6f55"
RAGS, MUD, BLOOD = "#4b4136", "#3a3128", "#6b1a17"

ZOMBIES = [
    Look("ZombieNormal", ROT, "#2b2a22", "#5e6b73", MUD, sleeves="short", shirt="#8d8a78"),
    Look("ZombieRunner", PALLID, "#1d1a19", BLOOD, "#2f3136", "bald", sleeves="none", leg_wear="shorts"),
    Look("ZombieTank", BRUISE, "#1d1a19", RAGS, "#2a2622", "bald", vest="#3b3f33", shoes="#1b1916"),
]


def shamble(phase):
    """A slow, dragging walk with the arms held out."""
    pose = stride(phase, reach=16, knee_lift=22, arm_swing=4, elbow=6, lean=14)
    arms = both(UpperArm=(-78 + 6 * cycle(phase), 0, 8), LowerArm=(-8, 0, 0), Hand=(0, 0, 10))
    return layered(pose, arms, {"Head": (10, 14 * cycle(phase, 0.25), 12), "Neck": (8, 0, 0)})


def lurch(phase):
    """A fast, stumbling run, head forward and arms flailing."""
    pose = stride(phase, reach=34, knee_lift=70, arm_swing=55, elbow=40, lean=24)
    return layered(pose, {"Head": (-6, 0, 10 * cycle(phase)), "Shift": (0, 0.06 * cycle(phase) ** 2, 0)})


REACH = layered(STAND, both(UpperArm=(-80, 0, 12), LowerArm=(-10, 0, 0)), {"Spine": (10, 0, 0), "Head": (6, 0, 0)})
LUNGE = layered(STAND, both(UpperArm=(-120, 0, 4), LowerArm=(-30, 0, 0)),
                {"Spine": (34, 0, 0), "Chest": (12, 0, 0), "Head": (-20, 0, 0), "RightUpperLeg": (-30, 0, 0),
                 "RightLowerLeg": (30, 0, 0), "Shift": (0, -0.05, 0.18)})

ZOMBIE_CLIPS = {
    "Shamble": (1.7, 24, shamble, True),
    "Lurch": (0.8, 20, lurch, True),
    "Lunge": (0.9, 18, keyed((0, REACH), (0.35, LUNGE), (0.55, LUNGE), (1, REACH)), True),
    "Reach": (1.6, 12, keyed((0, REACH), (0.5, layered(REACH, {"Chest": (4, 8, 0)})), (1, REACH)), True),
}


# The heads

HEAD_CENTRE = (0, 1.64, 0.0)
HEAD_BOTTOM, HEAD_TOP = 1.47, 1.86
TEXTURE_SIDE = 128


def head_uv(position):
    """Round the head: u once about the vertical axis, from the back, v from the neck up."""
    x, y, z = (a - b for a, b in zip(position, HEAD_CENTRE))
    u = 0.5 + math.atan2(x, -z if abs(z) > 1e-6 or abs(x) > 1e-6 else 1) / (2 * math.pi)
    v = min(max((position[1] - HEAD_BOTTOM) / (HEAD_TOP - HEAD_BOTTOM), 0), 1)
    return (round(u, 5), round(1 - v, 5))


def zombie_parts(look):
    """The figure of `dressed`, with the head (and its hair) apart from the clothes."""
    body, head = human_body.Mesh(), human_body.Mesh()
    human_body.add_torso(body, look)
    for side, sign in SIDES:
        human_body.add_arm(body, look, side, sign)
        human_body.add_leg(body, look, side, sign)
    if look.leg_wear == "skirt":
        human_body.add_skirt(body, look)
    human_body.add_head(head, look)
    human_body.add_hair(head, look)
    if look.hat:
        human_body.add_hat(head, look)
    return [(body, "Clothes", None), (head, "ManHeads", head_uv)]


def zombie_body(look):
    model = skeleton_model()
    model.skin(REST)
    model.node("Body", mesh=zombie_parts(look))
    add_coarser_bodies(model, lambda: zombie_parts(look))
    return model


def rot_height(u, v):
    """Wrinkles across the face, pocks and a few welts; repeats round the head so the seam at the back stays shut."""
    a = 2 * math.pi * u
    height = 0.35 * math.sin(v * 38 + 2.0 * math.sin(a * 3)) * (0.6 + 0.4 * math.sin(a * 2 + 1))
    for pu, pv, radius, depth in POCKS:
        du = min(abs(u - pu), 1 - abs(u - pu))
        d = math.hypot(du, v - pv) / radius
        if d < 1:
            height -= depth * (1 - d * d) ** 2
    return height


random.seed("zombie heads")
POCKS = [(random.random(), random.uniform(0.1, 0.95), random.uniform(0.025, 0.07), random.uniform(0.6, 1.4))
         for _ in range(70)]


def write_png(path, side, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(side)) for y in range(side))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                     chunk(b"IEND", b""))


def write_head_textures():
    """The skin: near white, so that each look's colour shows through, darker in the pocks; and its normal map, in
    tangent space (x along u, y up the texture)."""
    side, step = TEXTURE_SIDE, 1 / TEXTURE_SIDE
    heights = [[rot_height(x / side, 1 - y / side) for x in range(side)] for y in range(side)]

    def diffuse(x, y):
        shade_ = max(0.55, min(1.0, 0.92 + 0.25 * heights[y][x]))
        return (round(255 * shade_), round(255 * min(1.0, shade_ * 1.04)), round(255 * shade_ * 0.92), 255)

    def normal(x, y):
        du = (heights[y][(x + 1) % side] - heights[y][(x - 1) % side]) / (2 * step)
        dv = (heights[max(y - 1, 0)][x] - heights[min(y + 1, side - 1)][x]) / (2 * step)
        n = (-du * 0.012, -dv * 0.012, 1.0)
        length = math.sqrt(sum(c * c for c in n))
        return tuple(round(255 * (c / length * 0.5 + 0.5)) for c in n) + (255,)

    folder = BUNDLE / "zombies"
    folder.mkdir(parents=True, exist_ok=True)
    write_png(folder / "ZombieHeadDiffuse.png", side, diffuse)
    write_png(folder / "ZombieHeadNormal.png", side, normal)


def write_models():
    clip_model = dressed(ZOMBIES[0])
    saved = dict(CLIPS)
    CLIPS.clear()
    CLIPS.update(ZOMBIE_CLIPS)
    CLIPS.update({name: saved[name] for name in ("KillHead", "KillBody", "HitHead", "HitBody", "Idle")})
    human_clips.add_clips(clip_model)
    CLIPS.clear()
    CLIPS.update(saved)
    clip_model.write(BUNDLE / "zombies" / "ZombieModel.glb")
    for look in ZOMBIES:
        zombie_body(look).write(BUNDLE / "zombies" / f"{look.name}Body.glb")
        glb = f"zombies/{look.name}Body.glb"
        materials = [f"{glb}#Clothes", f"{glb}#ManHeads"]
        body = {"SkinnedMeshRenderer": {"mesh": f"{glb}#Body", "materials": materials}}
        coarser, group = figure_lods.template_members(glb, materials)
        write_template(BUNDLE / "zombies" / f"{look.name}.json",
                       {"base": "people/PersonFigure", "Animator": {"controller": "zombies/ZombieAnimator"},
                        "LodGroup": group, "override": {"Body": body}, "children": coarser})


# The sounds


def growl(hertz, seconds, rasp=0.6, wobble=5.0):
    """A throaty moan: a buzzing low voice with a slow tremble, through a rough filter."""
    voice = synth.tone(hertz, seconds, hertz * random.uniform(0.7, 0.9), harmonics=(1, 0.8, 0.6, 0.45, 0.3, 0.2))
    tremble = [s * (0.7 + 0.3 * synth.math.sin(2 * synth.math.pi * wobble * i / synth.RATE)) for i, s in enumerate(voice)]
    breath = synth.band(synth.noise(seconds), 300, 1800)
    return synth.swell(synth.mix((0, 1, synth.band(tremble, 90, 1400)), (0, rasp, breath)))


def step(heavy):
    return synth.decay(synth.low_pass(synth.noise(0.18), 320 if heavy else 600), 0.04 if heavy else 0.025)


def walking(hertz, pace, heavy, seconds=3.0):
    steps = [(t * pace, 0.5, step(heavy)) for t in range(int(seconds / pace))]
    return synth.wrapped(synth.mix((0, 1, growl(hertz, seconds, 0.5)), *steps), seconds)


def death(hertz, seconds):
    cry = synth.tone(hertz * 1.6, seconds * 0.6, hertz * 0.6, harmonics=(1, 0.7, 0.5, 0.3))
    thud = synth.decay(synth.low_pass(synth.noise(0.4), 200), 0.08)
    return synth.mix((0, 1, synth.swell(synth.band(cry, 120, 2200))), (seconds * 0.55, 0.8, thud))


def spawn(hertz):
    return synth.mix((0, 1, growl(hertz, 1.2, 0.8, 7)), (0, 0.4, synth.decay(synth.band(synth.noise(0.5), 200, 900), 0.1)))


KINDS = {"Normal": (110, 0.72, False), "Fast": (160, 0.38, False), "Large": (70, 0.95, True)}


def recipes():
    sound = {}
    sound["ambienceLoop"] = lambda: synth.wrapped(
        synth.mix(*[(start, 0.5, synth.swell(synth.low_pass(synth.noise(6), 180))) for start in range(0, 12, 2)],
                  *[(start, 0.15, synth.swell(synth.tone(synth.pitch(note), 4, harmonics=(1, 0.3))))
                    for start, note in ((0, 45), (4, 44), (8, 40))]), 12)
    sound["hordeWarning"] = lambda: synth.mix(
        *[(i * 0.45, 0.6, synth.brass(note, 1.2)) for i, note in enumerate((45, 44, 45, 40))],
        (0, 0.7, synth.swell(synth.low_pass(synth.noise(2.6), 120))))
    sound["playerDamage01"] = lambda: synth.mix((0, 1, synth.impact_body()), (0, 0.5, synth.thump(90, 0.3)))
    sound["playerDamage02"] = lambda: synth.mix((0, 1, synth.decay(synth.band(synth.noise(0.3), 300, 2400), 0.05)),
                                                (0.02, 0.6, synth.thump(120, 0.25)))
    sound["playerDead"] = lambda: synth.mix((0, 1, synth.heartbeat()), (0.4, 0.8, synth.swell(synth.low_pass(synth.noise(2.4), 150))))
    for kind, (hertz, pace, heavy) in KINDS.items():
        for n in (1, 2):
            sound[f"zombie{kind}Death0{n}"] = lambda h=hertz * (1 + 0.1 * n): death(h, 1.1)
            sound[f"zombie{kind}Spawn0{n}"] = lambda h=hertz * (1 + 0.08 * n): spawn(h)
        for n in range(1, 6):
            sound[f"zombie{kind}Walk0{n}"] = lambda h=hertz * (0.92 + 0.04 * n), p=pace, q=heavy: walking(h, p, q)
    return sound


def write_sounds():
    folder = BUNDLE / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, recipe in recipes().items():
        random.seed(name)
        samples = synth.normalised(recipe(), 0.8)
        with wave.open(str(folder / f"{name}.wav"), "wb") as file:
            file.setparams((1, 2, synth.RATE, 0, "NONE", ""))
            file.writeframes(struct.pack(f"<{len(samples)}h", *(round(sample * 32767) for sample in samples)))


if __name__ == "__main__":
    write_head_textures()
    write_models()
    write_sounds()
