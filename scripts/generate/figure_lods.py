"""Levels of detail for figures whose body mesh is swapped on the human figure: coarser copies of the body in the same
file, and what a figure's template adds to draw them by its size on the screen."""

import human_body
from human_skeleton import PARENT, REST

COARSER = (1, 2)
# Shares of the view's height below which the body, then each coarser copy, gives way.
SCREEN_HEIGHTS = (0.15, 0.05, 0.003)


def add_coarser_bodies(model, parts):
    """Adds "BodyLod1" and "BodyLod2" to a skinned model; `parts` gives the body's mesh, or its parts, as the figure's
    builders make it at the level of detail in force."""
    for detail in COARSER:
        human_body.DETAIL = detail
        try:
            mesh = parts()
        finally:
            human_body.DETAIL = 0
        model.node(f"BodyLod{detail}", mesh=mesh, material="Clothes")


def _path(bone):
    return f"{_path(PARENT[bone])}/{bone}" if PARENT[bone] else bone


def template_members(glb, materials=None):
    """The coarser bodies, bound to the figure's own bones in the order of the body's, and the group that switches."""
    children = {}
    for detail in COARSER:
        renderer = {"mesh": f"{glb}#BodyLod{detail}", "bones": [_path(bone) for bone in REST], "rootBone": "Hips"}
        if materials:
            renderer["materials"] = materials
        children[f"BodyLod{detail}"] = {"SkinnedMeshRenderer": renderer}
    names = ["Body"] + list(children)
    levels = [{"screenHeight": height, "renderers": [name]} for height, name in zip(SCREEN_HEIGHTS, names)]
    return children, {"size": 1.85, "levels": levels}
