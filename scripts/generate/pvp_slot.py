#!/usr/bin/env python3
"""Photographs the PvP card's pictures with the game's own renderer: pvp_slot.py [PRESET], after building."""

import json
import os
import shutil
import subprocess
import sys

from lowpoly import CONTENT

BUILD = CONTENT.parent / "build" / (sys.argv[1] if len(sys.argv) > 1 else "release")
STUDIO = BUILD / "generated" / "studio"

# From the arena's roof over the plaza, where the opponents move between their cover points.
ROOF = ([-11, 6, -17], [14, 22, 0], 40)
OPPONENTS = {"A": ([-6, 0, 2], 200), "B": ([4, 0, -2], 150), "C": ([9, 0, 6], 210), "D": ([-2, 0, 9], 170)}

# The card's visual data names the pictures ("bg-pvp", and the Christmas season's "Christmas-1").
PICTURES = [("CitySunset", "bg-pvp"), ("CityNight", "Christmas-1")]


def photograph(daytime, name):
    position, rotation, field_of_view = ROOF
    children = {
        "City": {"base": "cities/Greywater"},
        daytime: {"base": f"daytime/{daytime}"},
        "Camera": {"tag": "MainCamera", "position": position, "rotation": rotation,
                   "Camera": {"fieldOfView": field_of_view}},
    }
    for cover, (spot, turn) in OPPONENTS.items():
        children[f"Opponent{cover}"] = {"base": "people/Gunman", "position": spot, "rotation": [0, turn, 0]}
    (STUDIO / "Shot.json").write_text(json.dumps({"children": children}))
    file = CONTENT / "bundles" / "pvp-slot-images" / f"{name}.png"
    file.parent.mkdir(exist_ok=True)
    subprocess.run([BUILD / "bin/karvex-drive", "--offline", "--scene", "none", "--size", "800x640", "-"],
                   input=f'show studio/Shot\nscreenshot "{file.name}"\n', text=True, check=True,
                   env={**os.environ, "KARVEX_SHOTS": str(file.parent)})


if __name__ == "__main__":
    shutil.copytree(CONTENT / "bundles/SceneryPortSorrel", STUDIO, dirs_exist_ok=True)
    try:
        for picture in PICTURES:
            photograph(*picture)
    finally:
        shutil.rmtree(STUDIO)
