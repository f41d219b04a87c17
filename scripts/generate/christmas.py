#!/usr/bin/env python3
"""Writes the Christmas match's scene and the event's menu music: the Greywater plaza under snow, a sledge that flies one of three routes over it,
the jeeps' roads, the spawn points of each route, and the pistol, rifle and rocket gunmen with their rocket.

The scene goes to content/bundles/DetachedScenesChristmasLiveEvent/scenes/ChristmasLiveEvent.json.
"""

import json
import math
import random
import struct
import wave

from lowpoly import CONTENT
from picture import Picture
import sounds as synth

SCENE = CONTENT / "bundles" / "DetachedScenesChristmasLiveEvent" / "scenes" / "ChristmasLiveEvent.json"
MUSIC = CONTENT / "bundles" / "ChristmasLiveEventUI" / "ChristmasMenuMusic.wav"
LIGHT_STRING = SCENE.parent.parent / "LightString.png"
# The light string's picture: four bulbs on a wire, in four bands whose colours are turned by one bulb each, so that
# stepping the picture by a band a second makes the colours run along the string.
BULB_COLOURS = ["ff4d4d", "ffe27a", "5dade2", "58d68d"]
HEADER = """// The Christmas match: the plaza under snow at dusk, with trees, lights and presents. The player rides a sledge over it
// along one of three routes; gangs come out of the streets of that route, jeeps drive its roads. Written by
// scripts/generate/christmas.py.
"""

random.seed(2412)


def mesh(shape, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, lit=False):
    node = {"position": list(position), "scale": list(scale),
            "MeshRenderer": {"mesh": "Meshes/" + shape,
                             "material": {"shader": "Unlit", "color": color} if lit else color}}
    if rotation:
        node["rotation"] = list(rotation)
    return node


def tree(position, height):
    children = {}
    for i, (radius, lift) in enumerate([(1.0, 0.35), (0.78, 0.6), (0.52, 0.82)]):
        children["Tier%d" % (i + 1)] = mesh("Cone", "#1f5e34", (0, height * lift, 0),
                                             (radius * height * 0.5, height * 0.32, radius * height * 0.5))
    children["Trunk"] = mesh("Cylinder", "#5a3b22", (0, height * 0.1, 0), (0.25, height * 0.1, 0.25))
    children["Star"] = mesh("Sphere", "#ffe27a", (0, height * 1.02, 0), (0.35, 0.35, 0.35), lit=True)
    children["Glow"] = {"position": [0, height * 0.6, 0],
                        "Light": {"type": "Point", "color": "#ffd58a", "intensity": 1.4, "range": height * 1.6}}
    for j in range(6):
        y = random.uniform(0.25, 0.85) * height
        r = (1 - y / height) * height * 0.42
        a = random.uniform(0, 6.28)
        children["Bauble%d" % j] = mesh("Sphere", random.choice(["#d7263d", "#f4d35e", "#2e86de", "#ffffff"]),
                                        (math.cos(a) * r, y, math.sin(a) * r), (0.22, 0.22, 0.22), lit=True)
    return {"position": list(position), "children": children}


def present(position, color, ribbon):
    s = random.uniform(0.5, 0.9)
    return {"position": list(position), "rotation": [0, random.uniform(0, 90), 0], "children": {
        "Box": mesh("Box", color, (0, s / 2, 0), (s, s, s)),
        "RibbonA": mesh("Box", ribbon, (0, s / 2, 0), (s * 1.02, s * 1.02, s * 0.16)),
        "RibbonB": mesh("Box", ribbon, (0, s / 2, 0), (s * 0.16, s * 1.02, s * 1.02))}}


def decorations():
    children = {"Snow": mesh("Box", "#eef3f7", (0, 0.02, 0), (64, 0.04, 70))}
    for i, (x, z, h) in enumerate([(-18, 18, 7), (18, 18, 7), (0, 24, 9), (-22, -8, 5), (22, -8, 5), (-8, 6, 4),
                                   (8, 6, 4)]):
        children["Tree%d" % (i + 1)] = tree((x, 0, z), h)
    for i in range(14):
        x, z = random.uniform(-24, 24), random.uniform(-20, 28)
        children["Present%d" % (i + 1)] = present((x, 0, z), random.choice(["#c0392b", "#27ae60", "#2e86de", "#8e44ad"]),
                                                  random.choice(["#f4d35e", "#ffffff"]))
    for i in range(12):
        x = -24 + i * 4.4
        children["Lamp%d" % (i + 1)] = {"position": [x, 5.5, 30], "children": {
            "Bulb": mesh("Sphere", random.choice(["#ff4d4d", "#ffe27a", "#5dade2", "#58d68d"]), (0, 0, 0),
                         (0.3, 0.3, 0.3), lit=True)}}
    # A string of lights sagging from lamp to lamp, a strip built along a curve through the lamps and the lowest point
    # between each two.
    sag = []
    for i in range(11):
        x = -24 + i * 4.4
        sag += [[round(x, 2), 5.4, 0], [round(x + 2.2, 2), 4.75, 0]]
    sag.append([24.4, 5.4, 0])
    children["LightString"] = {
        "position": [0, 0, 29.9],
        "MeshRenderer": {"material": {"shader": "UnlitAlpha", "texture": "LightString", "tiling": [36, 0.25]}},
        "Spline": {"controlPoints": sag, "width": 0.32, "step": 0.2, "normalDirection": [0, 0, 1]},
        "ChristmasLights": {}}
    for i in range(10):
        x, z = random.uniform(-26, 26), random.uniform(-26, 30)
        children["Drift%d" % (i + 1)] = mesh("Sphere", "#f4f8fb", (x, 0, z), (random.uniform(1.5, 3), 0.5,
                                                                               random.uniform(1.5, 3)))
    return {"children": children}


def snowfall():
    # The town's paint turned a little cold for the winter night, and given back when the match ends.
    winter = {"MaterialChanger": {"_findMaterial": {"ObjectName": "Block 0 0", "MaterialName": "Paint"},
                                  "_colorParameters": [{"param": "_Color", "color": "#dae3f0"}]}}
    return {"children": {"Winter": winter, "Flakes": {"position": [0, 20, 0], "ParticleSystem": {
        "duration": 5, "loop": True, "emissionRate": 120, "shape": "Box", "boxSize": [70, 1, 70], "startLifetime": 9,
        "startSpeed": [1.5, 2.5], "startSize": [0.06, 0.14], "startColor": "#ffffff", "gravity": 0.05, "worldSpace": True, "prewarm": True}}},
        "RenderSettingsAdditive": {"_mainFogColor": "#b7c4d1", "_mainFogStart": 20, "_mainFogEnd": 220}}


# The gunmen's square, where they stand and shoot, and the streets they come out of.
SQUARE = (0, 0, 6)
SQUARE_RADIUS = 9
GATES = {"Gate1": (-15, 0, 26), "Gate2": (-5, 0, 32), "Gate3": (5, 0, 32), "Gate4": (15, 0, 26),
         "Gate5": (24, 0, 14), "Gate6": (24, 0, -4), "Gate7": (20, 0, 22), "Gate8": (-24, 0, 14)}

ROUTES = [
    # name, start, end, spawn points, jeep roads
    ("North", (-26, 13, -30), (26, 13, -30), ["Gate1", "Gate2", "Gate3", "Gate4"], [0]),
    ("West", (-28, 11, -24), (-28, 11, 26), ["Gate5", "Gate6", "Gate7"], [1]),
    ("Roofs", (24, 16, -28), (-24, 16, -6), ["Gate2", "Gate3", "Gate7", "Gate8"], [0, 1]),
]

SLEDGE_SPEED = 0.7
# Where the player sits, above the sledge's path.
SEAT_HEIGHT = 1.7


def facing_square(start, end):
    """The heading and downward pitch that look from the middle of a route at the square."""
    middle = [(start[k] + end[k]) / 2 for k in range(3)]
    dx, dz = SQUARE[0] - middle[0], SQUARE[2] - middle[2]
    heading = round(math.degrees(math.atan2(dx, dz)))
    pitch = round(math.degrees(math.atan2(middle[1] + SEAT_HEIGHT - SQUARE[1], math.hypot(dx, dz))))
    return heading, pitch


def gunmen_reach():
    """How near the player a gunman must be to start shooting: from anywhere on any route, as far as the square's far
    edge, so that every gunman who has reached the square shoots until he is killed."""
    farthest = 0
    for _, start, end, _, _ in ROUTES:
        for step in range(21):
            t = step / 20
            seat = [start[k] + (end[k] - start[k]) * t for k in range(3)]
            seat[1] += SEAT_HEIGHT
            farthest = max(farthest, math.dist(seat, SQUARE) + SQUARE_RADIUS)
    return math.ceil(farthest) + 2


def local(offset, heading):
    """A world offset from an object turned by that heading, as that object's children place it."""
    turn = math.radians(heading)
    return [offset[0] * math.cos(turn) - offset[2] * math.sin(turn), offset[1],
            offset[0] * math.sin(turn) + offset[2] * math.cos(turn)]


def nodes_between(start, end, heading, count, lift=lambda i: 0):
    """A path's nodes from start to end in the world, as children of a path object at the start turned by the
    heading: the fly path reads where its nodes are in the world, and its object takes their heading."""
    nodes = {}
    for i in range(count):
        t = i / (count - 1)
        point = [start[k] + (end[k] - start[k]) * t for k in range(3)]
        point[1] += lift(i)
        nodes["Node%d" % (i + 1)] = {"position": local([point[k] - start[k] for k in range(3)], heading),
                                     "PathNode": {}}
    return nodes


def route(name, start, end, gates, jeeps):
    heading, pitch = facing_square(start, end)
    return {
        "position": list(start), "rotation": [0, heading, 0],
        "Rigidbody": {"mass": 1, "useGravity": False, "constraints": "FreezeRotation"},
        "FlyPath": {"_moveSpeed": SLEDGE_SPEED, "_moveAcceleration": 3, "_lookAcceleration": 1,
                    "_startAtPosition": True, "_count": 6, "_triggerEvents": [{"eventType": "MissionStart"}]},
        # The player faces the way the sledge does, towards the square.
        "SledgePath": {"playerEulerAngleY": heading, "playerLookVerticalAngle": pitch,
                       "targetGenerators": ["/Spawns/" + g for g in gates],
                       "jeepPaths": ["/JeepPaths/Road%d" % (j + 1) for j in jeeps]},
        "children": nodes_between(start, end, heading, 4, lambda i: 0.6 if i % 2 else -0.4),
    }


def sledge():
    # The player sits at its front, so that the view goes over its bow to the town below.
    # Its hull shudders a little in flight, under the seat, which stays steady for the aim.
    hull = {"RumbleAnimator": {"_amplitudeVector": [0.012, 0.02, 0.012], "_amplitude": 1}, "children": {
        "Body": mesh("Box", "#b3122d", (0, 0.4, -1.6), (1.6, 0.7, 2.6)),
        "Back": mesh("Box", "#8e0e24", (0, 0.95, -2.8), (1.6, 0.9, 0.3)),
        "Trim": mesh("Box", "#d4af37", (0, 0.78, -1.6), (1.66, 0.06, 2.66)),
        "RunnerL": mesh("Box", "#d4af37", (-0.7, 0.0, -1.4), (0.1, 0.08, 3.0)),
        "RunnerR": mesh("Box", "#d4af37", (0.7, 0.0, -1.4), (0.1, 0.08, 3.0)),
        "Sack": mesh("Sphere", "#8c6a43", (0.4, 1.0, -2.2), (0.8, 0.9, 0.7))}}
    sleigh = {"children": {
        "Hull": hull,
        "Lantern": {"position": [0, 1.8, -0.6], "Light": {"type": "Point", "color": "#ffd58a", "intensity": 1.2,
                                                           "range": 6}},
        "Seat": {"position": [0, SEAT_HEIGHT, 0.4]},
    }}
    manager = {"SledgePathsManager": {"sledgeTrans": "Sleigh", "playerCameraTransform": "Sleigh/Seat",
                                      "paths": ["Route" + r[0] for r in ROUTES]},
               "children": {"Sleigh": sleigh}}
    for r in ROUTES:
        manager["children"]["Route" + r[0]] = route(*r)
    return manager


def jeep_roads():
    roads = {}
    # Both run on the plaza's near side, clear of the fountain in its middle and the lamps on its corners.
    for i, (start, end) in enumerate([((-30, 0, -6), (30, 0, -6)), ((30, 0, -12), (-30, 0, -12))]):
        # A jeep drives the way it faces.
        heading = 90 if end[0] > start[0] else -90
        nodes = nodes_between(start, end, heading, 3, lambda i: 0.1)
        roads["Road%d" % (i + 1)] = {
            "position": list(start), "rotation": [0, heading, 0],
            "JeepPath": {"index": i},
            "Rigidbody": {"mass": 500, "useGravity": False, "constraints": "FreezeRotation"},
            "FlyPath": {"_moveSpeed": 1.2, "_moveAcceleration": 3, "_lookAcceleration": 1, "_startAtPosition": True,
                        "_count": 4, "_triggerEvents": [{"eventType": "MissionStart"}]},
            "children": nodes}
    return {"JeepPathsManager": {"paths": ["Road1", "Road2"]}, "children": roads}


def spawns():
    children = {"Square": {"position": list(SQUARE), "RunawayPoint": {"_radius": SQUARE_RADIUS}}}
    for name, position in GATES.items():
        children[name] = {"position": list(position), "TargetGenerator": {"_spawnRadius": 2}}
    return {
        "ChristmasLiveEventWeightObjectPool": {},
        "ChristmasLiveEventTimedSpawner": {
            "objectPool": ".", "_triggerEvents": [{"eventType": "MissionStart"}],
            "_startDelay": {"Min": 1, "Max": 1}, "_spawnTotal": {"Min": 999999999, "Max": 999999999},
            "_spawnInterval": {"Min": 3, "Max": 3}, "_spawnedLimit": 40, "_spawnOnGround": True,
            "_onSpawnAction": [{"Type": "CallMethod", "componentName": "FleeAuto", "messageName": "Enable"}]},
        "EnemySpawn": {"timedSpawner": ".", "pistolEnemyTemplate": "/PistolGunman", "rifleEnemyTemplate": "/RifleGunman",
                       "rocketEnemyTemplate": "/RocketGunman", "jeepTemplate": "/Jeep"},
        "children": children}


def attack(killer="."):
    """The gunman walks into the square, and once he has the sledge in range he shoots at every attack delay until
    he is killed; the killer, on the gunman or a jeep's gunner, aims and fires."""
    event = {"eventType": "Custom", "sender": ".", "parameters": ["EnemyAttack"]}
    reach = gunmen_reach()
    return {
        "DistanceAction": {"_distance": {"Min": reach, "Max": reach}, "_planar": False, "_executeWhen": "Less",
                           "_action": [{"Type": "ThrowEvent", "Event": event},
                                       {"Type": "CallMethod", "Target": killer, "componentName": "Killer",
                                        "messageName": "StartPlayerKill"}]},
        "TimedAction": {"_timedActions": [{"_time": 2, "_triggerEvent": event, "_action": [
            {"Type": "CallMethod", "componentName": "Enemy", "messageName": "ApplyDamageOnPlayer"},
            {"Type": "ThrowEvent", "Event": event}]}]},
    }


def gunman(kind, look, jacket_speed):
    node = {
        "base": "people/Passerby", "active": False,
        "Person": None,
        "ChristmasLiveEventPerson": {"_templateNames": [look], "_headShotDamageMultiplier": 3,
                                     "_bodyShotDamageMultiplier": 1, "_hitReactionTime": 0.4, "_deadFriction": 400,
                                     "_increaseAwarenessOnDamage": False, "_groundMask": ["Default", "Ground"]},
        "FleeAuto": {"_runSpeed": {"Min": jacket_speed, "Max": jacket_speed}, "_runAcceleration": 4,
                     "_rotationSpeed": 6, "_cautionSpeedThreshold": 0,
                     "_fixedRunawayPoint": "/Spawns/Square", "_forceForwardFacing": True,
                     # He stays in the square, in the player's sight, rather than hiding once he is there.
                     "_deactivateOnEscaped": False},
        "Killer": {"_weaponHeight": 1.45, "_lookSpeed": 6, "_killPlayerDelay": 100000,
                   "_rotateWhenShooting": True, "_followMovingPlayer": True},
        "Enemy": {"person": ".", "fleeAuto": ".", "timedAction": ".", "distanceAction": ".", "rigidbody": ".",
                  "headerPointTransform": "Header", "colliders": ["Collider"], "enemyType": kind},
        "children": {"Header": {"position": [0, 2.1, 0]}},
    }
    node.update(attack())
    return node


def rocket():
    return {
        "active": False, "layer": "Debris",
        "Rigidbody": {"mass": 1, "useGravity": False},
        "SphereCollider": {"isTrigger": True, "radius": 0.35},
        "ChristmasRocket": {"_explostion": "props/Blast", "_acceleration": 30, "_maxSpeed": 18, "_lifetime": 6,
                            "_explosionSound": {"_clip": "Sounds/explosion", "_volume": 0.5}},
        # Big and bright enough to be seen coming from the square, and a trail of smoke behind it.
        "children": {
            "Body": mesh("Cylinder", "#5b6b3a", (0, 0, 0), (0.24, 0.7, 0.24), rotation=(90, 0, 0)),
            "Tip": mesh("Sphere", "#c0392b", (0, 0, 0.7), (0.3, 0.3, 0.45)),
            "Flame": mesh("Sphere", "#ffb347", (0, 0, -0.8), (0.3, 0.3, 0.7), lit=True),
            "Glow": {"Light": {"type": "Point", "color": "#ffb347", "intensity": 2, "range": 6}},
            "Smoke": {"position": [0, 0, -1], "ParticleSystem": {
                "loop": True, "duration": 1, "worldSpace": True, "emissionRate": 60, "shape": "Sphere", "radius": 0.1,
                "startSpeed": [0.2, 0.6], "startLifetime": 1.2, "startSize": [0.4, 0.7], "startColor": "#e3e6ea",
                "sizeOverLifetime": [[0, 0.5], [1, 1.8]]}}}}


def scene():
    mission = {
        "base": "level/MissionOvercast",
        "LevelController": None,
        "ChristmasLiveEventLevelController": {
            "_killCam": "@shooting/KillCam", "_distanceScale": 1, "_failDelayTime": 1.5,
            "_gameMusicAudioSource": "Music", "_gameMusic": {"_clip": "Sounds/city_ambience", "_volume": 0.5},
            "_gameMusicFadeInDuration": 1, "_startMissionAudioSource": "StartSound",
            "_startMissionSound": {"_clip": "Sounds/bolt"},
            "playerStatus": "Player", "enemySpawn": "/Spawns", "sledgePathsManager": "/Sledge",
            "jeepPathsManager": "/JeepPaths", "matchTimer": ".", "fogObject": "/Snowfall",
            "allDecorationsObject": "/Decorations", "timedSpawner": "/Spawns"},
        "ChristmasLiveEventMatchTimer": {},
        "override": {"Player": {
            "CharacterShooter": None,
            "ChristmasCharacterShooter": {
                "_cameraMovement": "Camera", "_hand": "Hands", "_scopeCam": "Sights", "_sightControl": "Scope",
                "_shootMask": ["Default", "Ground", "Vehicle", "PersonHit"],
                "_distanceMask": ["Default", "Ground", "Vehicle", "PersonHit"], "_killDelay": 0.002},
            "PlayerStatus": {"characterShooter": "."},
            "children": {"Target": {"tag": "Target", "layer": "IgnoreRaycast",
                                    "SphereCollider": {"isTrigger": True, "radius": 1.4}}}}},
    }
    launcher = {"base": "people/items/Sidearm", "position": [0.25, 1.55, 0.1], "scale": [2.2, 2.2, 2.2],
                "PersonWeapon": {"_projectile": "/Rocket", "_projectileLifeTime": 6, "_projectileSpeed": 12,
                                 "_shootRate": {"Min": 0.5, "Max": 0.5}, "_burstSize": {"Min": 1, "Max": 1},
                                 "_burstInterval": {"Min": 4, "Max": 4}, "_shootInaccuracy": 0.01,
                                 "_shotSound": [{"_clip": "Sounds/shot_pistol"}]}}
    pistol = gunman("Pistol", "ManGunman", 3.0)
    pistol["Person"] = None
    pistol["ChristmasLiveEventPerson"]["_attachments"] = {"AttachToRightHand": "people/items/Sidearm"}
    rifle = gunman("Rifle", "ManBrownJacket", 2.6)
    rifle["ChristmasLiveEventPerson"]["_attachments"] = {"AttachToRightHand": "people/items/Sidearm"}
    rocketman = gunman("Rocket", "ManNavySweater", 2.0)
    rocketman["children"]["Launcher"] = launcher
    jeep = {
        "base": "vehicles/Car", "active": False,
        "Enemy": {"person": "Gunner", "headerPointTransform": "Gunner/Header", "colliders": ["Gunner/Collider"],
                  "enemyType": "Jeep", "timedAction": ".", "distanceAction": "."},
        # The gunner stands on the cab's roof, clear of the car's boxes: a held body inside them would push the
        # jeep, and its road with it, down through the ground.
        "children": {"Gunner": {
            "base": "people/Passerby", "position": [0, 1.55, -0.3],
            "Rigidbody": {"isKinematic": True},
            "Person": None,
            "ChristmasLiveEventPerson": {"_templateNames": ["ManGunman"], "_headShotDamageMultiplier": 3,
                                         "_hitReactionTime": 0.4, "_increaseAwarenessOnDamage": False,
                                         "_attachments": {"AttachToRightHand": "people/items/Sidearm"}},
            "Killer": {"_weaponHeight": 1.45, "_lookSpeed": 6, "_killPlayerDelay": 100000,
                       "_followMovingPlayer": True},
            "children": {"Header": {"position": [0, 2.1, 0]}}}},
    }
    jeep.update(attack(killer="Gunner"))
    return {"children": {
        "City": {"base": "cities/GreywaterOcclusion"},
        "Mission": mission,
        "Snowfall": snowfall(),
        "Decorations": decorations(),
        "Sledge": sledge(),
        "JeepPaths": jeep_roads(),
        "Spawns": spawns(),
        "PistolGunman": pistol,
        "RifleGunman": rifle,
        "RocketGunman": rocketman,
        "Jeep": jeep,
        "Rocket": rocket(),
    }}


def menu_music():
    """A slow waltz of sleigh bells over soft chords, made to loop."""
    beat = 0.5
    chords = ((55, 59, 62), (52, 55, 59), (48, 52, 55), (50, 54, 57))
    melody = (74, 71, 72, 74, 76, 74, 71, 69, 67, 69, 71, 72, 71, 69, 67, 66)
    layers = []
    for index, chord in enumerate(chords):
        start = index * 12 * beat
        layers += [(start, 0.12, synth.swell(synth.tone(synth.pitch(note), 12 * beat, harmonics=(1, 0.35))))
                   for note in chord]
        for bar in range(4):
            at = start + bar * 3 * beat
            layers.append((at, 0.3, synth.decay(synth.tone(synth.pitch(chord[0] - 12), 0.5), 0.12, attack=0.005)))
            for step in (1, 2):
                jingle = synth.decay(synth.band(synth.noise(0.12), 5000, 9000), 0.03)
                layers.append((at + step * beat, 0.06, jingle))
        for step in range(4):
            note = melody[(index * 4 + step) % len(melody)]
            layers.append((start + step * 3 * beat, 0.16, synth.bell(note, 1.6)))
    return synth.wrapped(synth.mix(*layers), len(chords) * 12 * beat)


def write_light_string():
    picture = Picture(64, 64)
    for band in range(4):
        top = band * 16
        picture.fill([(0, top + 7.4), (64, top + 7.4), (64, top + 8.6), (0, top + 8.6)], "2b2b2b")
        for bulb in range(4):
            cx, cy = bulb * 16 + 8, top + 8
            ring = [(cx + 5.5 * math.cos(a * math.tau / 16), cy + 5.5 * math.sin(a * math.tau / 16)) for a in range(16)]
            picture.fill(ring, BULB_COLOURS[(bulb + band) % 4])
    picture.save(LIGHT_STRING)
    print(LIGHT_STRING)


def write_music():
    random.seed("christmas-music")
    samples = synth.normalised(menu_music(), 0.6)
    with wave.open(str(MUSIC), "wb") as file:
        file.setparams((1, 2, synth.RATE, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *(round(sample * 32767) for sample in samples)))
    print(MUSIC)


if __name__ == "__main__":
    write_music()
    write_light_string()
    SCENE.parent.mkdir(parents=True, exist_ok=True)
    SCENE.write_text(HEADER + json.dumps(scene(), indent=1) + "\n")
    print(SCENE)
