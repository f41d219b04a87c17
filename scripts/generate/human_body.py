"""Dresses the human skeleton: one skinned, vertex-coloured mesh for each look."""

from dataclasses import dataclass

from human_skeleton import SIDES
from lowpoly import Mesh, ellipse, rgb, shade

HEAD = {"Head": 1}
CHEST = {"Chest": 1}
DARK = rgb("#17171a")
GOLD = rgb("#d9b23c")

# The level of detail being built: 0 is the whole figure; 1 and 2 give every ring fewer sides and leave out the small
# parts that a distant figure does not show.
DETAIL = 0


def sides(count):
    return count if DETAIL == 0 else max(4, round(count * (2 / 3 if DETAIL == 1 else 0.4)))


def from_front(side):
    """How many twelfths of a turn a ring's side is from the front, whatever the ring's sides."""
    count = sides(12)
    return min(side, count - 1 - side) * 12 / count


@dataclass
class Look:
    """What a person wears. A name that starts with "Woman" gets a woman's build."""

    name: str
    skin: str
    hair: str
    top: str
    legs: str
    hair_style: str = "short"  # short, long, ponytail, bald
    sleeves: str = "long"  # long, short, none
    leg_wear: str = "trousers"  # trousers, shorts, skirt
    shoes: str = "#26221f"
    shirt: str = None  # shown by an open jacket
    tie: str = None
    vest: str = None
    hat: str = None  # cap, fedora, beanie, helmet
    hat_colour: str = "#222222"
    backpack: str = None
    sunglasses: bool = False
    beard: bool = False

    @property
    def is_woman(self):
        return self.name.startswith("Woman")


def blend(first, second, share=0.5):
    return {first: 1 - share, second: share}


# height, half width, half depth, forward shift
TORSO = [(0.84, 0.15, 0.085, 0), (0.92, 0.178, 0.112, -0.005), (1.00, 0.168, 0.108, 0), (1.03, 0.166, 0.108, 0),
         (1.14, 0.163, 0.11, 0.004), (1.30, 0.185, 0.122, 0.008), (1.42, 0.2, 0.108, 0), (1.485, 0.165, 0.078, -0.008),
         (1.525, 0.066, 0.06, -0.005)]
WOMAN_TORSO = [(0.84, 0.155, 0.085, 0), (0.92, 0.184, 0.115, -0.01), (1.00, 0.165, 0.103, -0.005),
               (1.03, 0.155, 0.097, 0), (1.14, 0.13, 0.088, 0.004), (1.31, 0.16, 0.122, 0.022), (1.42, 0.18, 0.092, 0),
               (1.475, 0.155, 0.066, -0.008), (1.51, 0.055, 0.052, -0.005)]
TORSO_WEIGHTS = [{"Hips": 1}] * 3 + [blend("Hips", "Spine", 0.3), blend("Spine", "Chest", 0.2)] + [CHEST] * 4


def add_torso(mesh, look):
    weights = TORSO_WEIGHTS
    sections = WOMAN_TORSO if look.is_woman else TORSO
    top = rgb(look.top)

    def paint(band, side):
        if band < 2:
            return rgb(look.legs)
        if band == 2:
            return top if look.shirt or look.is_woman else DARK
        if look.vest and band < 7:
            return rgb(look.vest)
        return top

    mesh.loft([ellipse((0, y, z), w, d, sides(12), 0.8) for y, w, d, z in sections], paint, weights)

    def front_panel(half_widths, lift, colour):
        """A strip that lies on the chest, given by its half width at each section from the collar down."""
        rows = [(sections[8 - i], weights[8 - i], half) for i, half in enumerate(half_widths)]
        for (upper, upper_weights, upper_half), (lower, lower_weights, lower_half) in zip(rows, rows[1:]):
            upper_z, lower_z = upper[2] + upper[3] + lift, lower[2] + lower[3] + lift
            points = [(-upper_half, upper[0], upper_z), (upper_half, upper[0], upper_z),
                      (lower_half, lower[0], lower_z), (-lower_half, lower[0], lower_z)]
            mesh.polygon(points, (0, 0.2, 1), colour, [upper_weights] * 2 + [lower_weights] * 2)

    if look.shirt:
        opening = [0.04, 0.055, 0.055, 0.036, 0.004] if look.tie else [0.04, 0.05, 0.05, 0.045, 0.042, 0.045]
        front_panel(opening, 0.003, rgb(look.shirt))
    if look.tie:
        front_panel([0.012, 0.014, 0.016, 0.021, 0.003], 0.007, rgb(look.tie))
    if not look.shirt and not look.is_woman and DETAIL == 0:
        mesh.box((0, 1.015, 0.108), (0.04, 0.026, 0.01), GOLD, {"Hips": 1})
    if look.backpack:
        outline = [(1.10, 0.12, 0.055), (1.14, 0.14, 0.08), (1.36, 0.135, 0.075), (1.44, 0.09, 0.04)]
        mesh.loft([ellipse((0, y, -0.17), w, d, sides(8), 0.6) for y, w, d in outline], rgb(look.backpack), [CHEST] * 4)
        for _, sign in SIDES if DETAIL < 2 else ():
            mesh.box((sign * 0.1, 1.37, 0.112), (0.035, 0.2, 0.014), rgb(look.backpack), CHEST, (-8, 0, 0))


def arm_sections(upper, lower, hand):
    """Height, distance from the middle, radius and weights, from the shoulder to the wrist."""
    return [(1.485, 0.18, 0.03, blend(upper, "Chest", 0.4)), (1.44, 0.203, 0.06, blend(upper, "Chest", 0.1)),
            (1.28, 0.216, 0.053, {upper: 1}), (1.19, 0.222, 0.046, {upper: 1}), (1.15, 0.225, 0.045, blend(upper, lower)),
            (1.09, 0.228, 0.046, {lower: 1}), (0.92, 0.235, 0.033, {lower: 1}), (0.90, 0.235, 0.026, blend(lower, hand))]


def add_arm(mesh, look, side, sign):
    upper, lower, hand = side + "UpperArm", side + "LowerArm", side + "Hand"
    slim = 0.84 if look.is_woman else 1
    inward = 0.014 if look.is_woman else 0
    sections = arm_sections(upper, lower, hand)
    covered = {"long": 6, "short": 2, "none": 0}[look.sleeves]
    skin = rgb(look.skin)
    rings = [ellipse((sign * (x - inward * (y > 1.2)), y, 0), r * slim, r * slim * 1.08, sides(8)) for y, x, r, _ in sections]
    mesh.loft(rings, lambda band, _: rgb(look.top) if band < covered else skin, [s[3] for s in sections])
    if DETAIL == 2:
        return
    palm = [(0.905, 0.019, 0.027), (0.85, 0.022, 0.044), (0.79, 0.019, 0.04), (0.755, 0.011, 0.025)]
    rings = [ellipse((sign * (0.235 - (0.905 - y) * 0.08), y, 0), w * slim, d * slim, sides(6)) for y, w, d in palm]
    mesh.loft(rings, skin, [{hand: 1}] * 4)
    if DETAIL == 0:
        mesh.box((sign * 0.222, 0.84, 0.045), (0.02, 0.06, 0.02), skin, {hand: 1}, (-20, 0, 0))


def add_leg(mesh, look, side, sign):
    upper, lower, foot = side + "UpperLeg", side + "LowerLeg", side + "Foot"
    bare = look.leg_wear != "trousers"
    slim = 0.85 if bare or look.is_woman else 1
    sections = [(0.95, 0.083, 0.085, blend(upper, "Hips", 0.6)), (0.84, 0.09, 0.092, {upper: 1}),
                (0.58, 0.094, 0.07, {upper: 1}), (0.50, 0.095, 0.063 * slim, blend(upper, lower)),
                (0.38, 0.097, 0.065 * slim, {lower: 1}), (0.09, 0.10, 0.05 * slim * slim, {lower: 1})]
    covered = {"trousers": 5, "shorts": 2, "skirt": 2}[look.leg_wear]
    rings = [ellipse((sign * x, y, 0), r * 0.95, r * 1.08, sides(8)) for y, x, r, _ in sections]
    mesh.loft(rings, lambda band, _: rgb(look.legs if band < covered else look.skin), [s[3] for s in sections])
    shoe = [(0, 0.048, 0.13, 0.055), (0.02, 0.051, 0.134, 0.055), (0.055, 0.047, 0.12, 0.046), (0.105, 0.04, 0.055, 0)]
    rings = [ellipse((sign * 0.10, y, z), w * slim, d, sides(8), 0.7) for y, w, d, z in shoe]
    mesh.loft(rings, lambda band, _: shade(rgb(look.shoes), 0.6 if band == 0 else 1), [{foot: 1}] * 4)


def add_skirt(mesh, look):
    # Each half of the hem follows its own thigh, so that a stride does not come through the cloth.
    outline = [(1.0, 0.168, 0.108, 0), (0.88, 0.2, 0.13, 0.35), (0.55, 0.215, 0.14, 0.9)]
    rings = [ellipse((0, y, -0.005), w, d, sides(12), 0.8) for y, w, d, _ in outline]

    def weights(ring, point):
        follow = outline[ring][3]
        right = min(1, max(0, 0.5 + point[0] * 6))
        return {"Hips": 1 - follow, "RightUpperLeg": follow * right, "LeftUpperLeg": follow * (1 - right)}

    for band in range(2):
        count = sides(12)
        for side in range(count):
            corners = [(band, side), (band, (side + 1) % count), (band + 1, (side + 1) % count), (band + 1, side)]
            points = [rings[r][s] for r, s in corners]
            outward = (points[0][0], 0, points[0][2])
            mesh.polygon(points, outward, rgb(look.legs), [weights(r, rings[r][s]) for r, s in corners])


# height, half width, half depth, forward shift
SKULL = [(1.552, 0.036, 0.04, 0.045), (1.58, 0.064, 0.078, 0.022), (1.625, 0.078, 0.095, 0.01), (1.665, 0.084, 0.1, 0.006),
         (1.735, 0.085, 0.101, 0.003), (1.775, 0.069, 0.084, 0), (1.80, 0.03, 0.04, 0)]


def add_head(mesh, look):
    skin, hair = rgb(look.skin), rgb(look.hair)
    neck = 0.042 if look.is_woman else 0.052
    mesh.loft([ellipse((0, y, 0), neck, neck, sides(8)) for y in (1.49, 1.61)], shade(skin, 0.9), [blend("Chest", "Neck"), HEAD])

    def paint(band, side):
        return hair if look.beard and (band == 0 or band == 1 and from_front(side) < 3) else skin

    mesh.loft([ellipse((0, y, z), w, d, sides(12), 0.85) for y, w, d, z in SKULL], paint, [HEAD] * len(SKULL))
    if DETAIL == 2:
        return
    nose = [ellipse((0, 1.638, 0.108), 0.017, 0.02, sides(4)), ellipse((0, 1.69, 0.1), 0.007, 0.007, sides(4))]
    mesh.loft(nose, shade(skin, 0.95), [HEAD] * 2)
    lips = rgb("#a83a40") if look.is_woman else shade((skin[0], skin[1] * 0.8, skin[2] * 0.8), 0.72)
    mesh.box((0, 1.607, 0.099), (0.042, 0.009, 0.01), lips, HEAD)
    for _, sign in SIDES if DETAIL == 0 else ():
        turn = (0, sign * 14, 0)
        mesh.box((sign * 0.086, 1.665, 0), (0.014, 0.045, 0.026), shade(skin, 0.92), HEAD)
        mesh.box((sign * 0.036, 1.709, 0.097), (0.038, 0.008, 0.01), shade(hair, 0.8), HEAD, turn)
        if look.sunglasses:
            mesh.box((sign * 0.037, 1.684, 0.104), (0.058, 0.032, 0.008), DARK, HEAD, turn)
            mesh.box((sign * 0.082, 1.692, 0.045), (0.008, 0.008, 0.1), DARK, HEAD, (0, sign * -10, 0))
        else:
            mesh.box((sign * 0.035, 1.686, 0.097), (0.03, 0.013, 0.008), rgb("#f0ece4"), HEAD, turn)
            mesh.box((sign * 0.034, 1.686, 0.1), (0.013, 0.013, 0.008), DARK, HEAD, turn)


def add_hair(mesh, look):
    if look.hair_style == "bald":
        return
    hair = rgb(look.hair)
    is_long = look.hair_style == "long"
    nape = (1.46, 0.105, 0.095, -0.035) if is_long else (1.6, 0.07, 0.085, 0)
    sections = [nape, (1.685, 0.094, 0.11, 0), (1.742, 0.094, 0.111, 0.002), (1.788, 0.077, 0.095, 0), (1.815, 0.035, 0.045, 0)]
    open_to = [2 if is_long else 4, 2, 0, 0]
    if look.hat:
        sections.pop()

    def paint(band, side):
        return hair if from_front(side) >= open_to[band] else None

    mesh.loft([ellipse((0, y, z), w, d, sides(12), 0.85) for y, w, d, z in sections], paint, [HEAD] * len(sections))
    if look.hair_style == "ponytail":
        tail = [(1.5, 0.008, -0.15), (1.6, 0.032, -0.15), (1.7, 0.034, -0.135), (1.745, 0.018, -0.105)]
        mesh.loft([ellipse((0, y, z), r, r, sides(6)) for y, r, z in tail], hair, [HEAD] * 4)


def add_hat(mesh, look):
    colour = rgb(look.hat_colour)
    profiles = {
        "cap": [(1.73, 0.098), (1.785, 0.094), (1.825, 0.06), (1.835, 0.015)],
        "beanie": [(1.718, 0.102), (1.755, 0.103), (1.81, 0.085), (1.85, 0.03)],
        "helmet": [(1.725, 0.122), (1.735, 0.106), (1.80, 0.097), (1.845, 0.045)],
        "fedora": [(1.745, 0.1), (1.775, 0.097), (1.84, 0.088), (1.852, 0.06)],
    }
    band_colour = {"fedora": DARK if sum(colour) > 0.8 else rgb("#8a8a8a"), "beanie": shade(colour, 0.75)}.get(look.hat, colour)
    rings = [ellipse((0, y, 0.002), r, r * 1.17, sides(12), 0.9) for y, r in profiles[look.hat]]
    mesh.loft(rings, lambda band, _: band_colour if band == 0 else colour, [HEAD] * 4)
    if look.hat == "fedora":
        mesh.loft([ellipse((0, y, 0.005), 0.165, 0.185, sides(12)) for y in (1.738, 1.748)], colour, [HEAD] * 2)
    if look.hat == "cap":
        mesh.loft([ellipse((0, y, 0.115), 0.08, 0.09, sides(10)) for y in (1.73, 1.74)], shade(colour, 0.8), [HEAD] * 2)


def build_body(look, detail=None):
    """At `detail`, or at the level of detail in force."""
    global DETAIL
    if detail is None:
        return _build_body(look)
    DETAIL = detail
    try:
        return _build_body(look)
    finally:
        DETAIL = 0


def _build_body(look):
    mesh = Mesh()
    add_torso(mesh, look)
    for side, sign in SIDES:
        add_arm(mesh, look, side, sign)
        add_leg(mesh, look, side, sign)
    if look.leg_wear == "skirt":
        add_skirt(mesh, look)
    add_head(mesh, look)
    add_hair(mesh, look)
    if look.hat:
        add_hat(mesh, look)
    return mesh
