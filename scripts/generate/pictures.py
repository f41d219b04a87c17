#!/usr/bin/env python3
"""Photographs the cities for the menus, with the game's own renderer: pictures.py [PRESET], after building."""

import json
import os
import shutil
import subprocess
import sys

from lowpoly import CONTENT

BUILD = CONTENT.parent / "build" / (sys.argv[1] if len(sys.argv) > 1 else "release")
STUDIO = BUILD / "generated" / "studio"

# Position, rotation and field of view.
AERIAL = ([-38, 78, -92], [36, 18, 0], 42)
PLAZA = ([-13, 4.5, -19], [2, 22, 0], 52)
PARK = ([-38, 5, -16], [4, -32, 0], 45)
DEPOT = ([42, 6, -16], [8, 22, 0], 45)
STREET = ([28, 3, -24], [-2, -6, 0], 45)
SKYLINE = ([-13, 14, -30], [2, 18, 0], 17)
SHOPS = ([6, 3, 8], [-7, -8, 0], 50)


def city_pictures(city, bundle, daytime, spec_ops):
    """Yields the city, daytime, view, size and file of each picture."""
    yield city, daytime, AERIAL, "1280x720", f"{bundle}/{city}Background"
    yield city, daytime, PLAZA, "800x640", f"{bundle}/{city}Home"
    yield city, "CityOvercast", AERIAL, "640x360", f"RegionImageLocked_{city}Locked/{city}Locked"
    yield city, daytime, SKYLINE, "400x72", f"../resources/campaign/{city}Preview"
    for mission, (light, view) in spec_ops.items():
        yield city, light, view, "384x384", f"{bundle}/{mission}Picture"


PICTURES = [
    *city_pictures("Greywater", "RegionPicturesCity1", "CityDay", {
        "CleanSweep": ("CityDay", PARK), "NightShift": ("CityNight", DEPOT), "Getaway": ("CityDay", STREET),
        "PowderKeg": ("CityOvercast", DEPOT), "LastCrossing": ("CitySunset", SHOPS)}),
    *city_pictures("PortSorrel", "RegionPicturesCity2", "CityDay", {
        "Siesta": ("CityDay", PARK), "SaltAndFire": ("CityDay", DEPOT), "SeaBreeze": ("CityOvercast", SHOPS),
        "NightTide": ("CityNight", DEPOT), "TheAdmiral": ("CitySunset", PLAZA)}),
]


def photograph(city, daytime, view, size, name):
    position, rotation, field_of_view = view
    (STUDIO / "Shot.json").write_text(json.dumps({"children": {
        "City": {"base": f"cities/{city}"},
        daytime: {"base": f"daytime/{daytime}"},
        "Camera": {"tag": "MainCamera", "position": position, "rotation": rotation, "Camera": {"fieldOfView": field_of_view}},
    }}))
    file = CONTENT / "bundles" / f"{name}.png"
    file.parent.mkdir(exist_ok=True)
    subprocess.run([BUILD / "bin/karvex-drive", "--offline", "--scene", "none", "--size", size, "-"],
                   input=f'show studio/Shot\nscreenshot "{file.name}"\n', text=True, check=True,
                   env={**os.environ, "KARVEX_SHOTS": str(file.parent)})


if __name__ == "__main__":
    shutil.copytree(CONTENT / "bundles/SceneryPortSorrel", STUDIO, dirs_exist_ok=True)
    try:
        for picture in PICTURES:
            photograph(*picture)
    finally:
        shutil.rmtree(STUDIO)
