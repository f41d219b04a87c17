"""The weapons' bodies and the parts that fit them. A body's origin is at its grip, and a part's at its slot."""

import math
from dataclasses import dataclass, field

from gunsmith import Piece, rounded
from lowpoly import rgb, shade

BLACK, DARK, STEEL, BRIGHT = rgb("#15171b"), rgb("#33373e"), rgb("#565d68"), rgb("#aab2bd")
RUBBER, BRASS, COPPER, GOLD = rgb("#24252a"), rgb("#d1a23f"), rgb("#bf6a3a"), rgb("#e9b53c")
SAND, OLIVE, RED, LENS = rgb("#b09a70"), rgb("#5d6b45"), rgb("#c8372d"), rgb("#3f8fc9")
BORE = 0.055
SCOPE_AXIS = 0.036

# By upgrade level: the colour of a part, and of its trim.
FINISHES = [(DARK, DARK), (DARK, STEEL), (DARK, RED), (OLIVE, DARK), (SAND, DARK), (RUBBER, GOLD)]


@dataclass
class Frame:
    """A weapon without its parts, and where they go."""

    body: Piece
    bolt: Piece
    scope: tuple
    muzzle: tuple
    clip: tuple
    # More nodes of the model, by name, that the weapon's own components show, hide or light.
    extras: dict = field(default_factory=dict)
    # Those of the extras that the pictures leave out.
    hidden: tuple = ()


def _trigger(body, z, y):
    guard = [(0, 0), (0.004, -0.03), (0.014, -0.037), (0.05, -0.037), (0.064, -0.02), (0.066, 0)]
    guard += [(0.06, 0), (0.058, -0.018), (0.047, -0.032), (0.016, -0.032), (0.009, -0.027), (0.006, 0)]
    body.slab([(z + dz, y + dy) for dz, dy in guard], 0.012, DARK, 0.001)
    blade = [(0.02, 0), (0.021, -0.016), (0.032, -0.027), (0.027, -0.014), (0.029, 0)]
    body.slab([(z + dz, y + dy) for dz, dy in blade], 0.006, BRIGHT, 0.001)


def _pistol_grip(body, colour):
    outline = [(-0.028, 0.02), (0.018, 0.02), (0.012, -0.022), (0.014, -0.034), (0.002, -0.05), (-0.008, -0.098)]
    body.slab(rounded(outline + [(-0.058, -0.088), (-0.026, -0.012)], cut=0.006), 0.032, colour, 0.005)
    for i in range(5):
        y = -0.036 - i * 0.01
        body.mark(-0.026 - i * 0.004, -0.003 - i * 0.003, y, y + 0.003, 0.032, shade(colour, 0.55))


def _bolt():
    bolt = Piece()
    bolt.tube((0, BORE, 0), [(-0.04, 0.006), (-0.032, 0.011), (-0.012, 0.012, DARK), (-0.012, 0.009), (0.03, 0.009)], BRIGHT)
    knob = [(0, 0.0035), (0.042, 0.0035), (0.046, 0.009, BLACK), (0.056, 0.01, BLACK), (0.063, 0.005, BLACK)]
    bolt.tube((0, BORE, -0.004), knob, BRIGHT, (22, 98, 0), sides=10)
    return bolt


def _bipod(body, z, y):
    body.block(z - 0.018, z + 0.018, y - 0.016, y, 0.046, DARK)
    leg = [(0, 0.007), (0.085, 0.007), (0.085, 0.0045), (0.15, 0.0045, BRIGHT), (0.15, 0.009, RUBBER), (0.168, 0.008, RUBBER)]
    for side in (-1, 1):
        body.tube((side * 0.018, y - 0.012, z), leg, DARK, (58, side * 32, 0), sides=8)


def hunting_rifle(stock, barrel, length, bipod=False):
    """A bolt action in a one-piece stock."""
    body = Piece()
    top = [(0.46, 0.05), (0.02, 0.05), (-0.03, 0.038), (-0.085, 0.014), (-0.115, 0.016), (-0.135, 0.04), (-0.27, 0.043)]
    under = [(-0.335, 0.024), (-0.335, -0.105), (-0.125, -0.046), (-0.098, -0.074), (-0.052, -0.064), (-0.034, -0.02)]
    body.slab(rounded(top + under + [(0.005, -0.002), (0.19, 0.0), (0.44, 0.018)], 2, 0.016), 0.044, stock, 0.006)
    body.slab(rounded([(-0.33, 0.027), (-0.352, 0.027), (-0.356, -0.11), (-0.33, -0.106)], cut=0.005), 0.046, RUBBER, 0.004)
    body.slab(rounded([(-0.15, 0.034), (-0.27, 0.036), (-0.285, -0.02), (-0.175, -0.008)]), 0.053, shade(stock, 0.8), 0.005)
    body.slab([(0.435, 0.016), (0.462, 0.026), (0.47, 0.051), (0.445, 0.051)], 0.045, RUBBER, 0.005)
    for i in range(9):
        body.mark(0.25 + i * 0.016, 0.256 + i * 0.016, 0.022, 0.04, 0.044, shade(stock, 0.6), slant=0.01)
    for z in (0.03, 0.2):
        body.pin(z, 0.026, 0.046, 0.005, BRASS)
    body.tube((0, BORE, 0), [(0.005, 0.014), (0.012, 0.018), (0.215, 0.018), (0.225, 0.014), (length, 0.0095)], barrel)
    body.mark(0.09, 0.17, BORE - 0.002, BORE + 0.008, 0.036, BRIGHT)
    body.tube((0, BORE, 0), [(0.53, 0.0145), (0.545, 0.0145)], DARK)
    body.rail(0.02, 0.21, 0.081, DARK)
    _trigger(body, 0.002, 0.002)
    if bipod:
        _bipod(body, 0.42, 0.017)
    return Frame(body, _bolt(), (0, 0.081, 0.11), (0, BORE, length), (0, 0.008, 0.125))


def _skeleton_stock(body, paint, trim):
    body.slab([(-0.02, 0.066), (-0.12, 0.056), (-0.31, 0.056), (-0.31, 0.026), (-0.02, 0.022)], 0.032, paint, 0.005)
    strut = [(-0.1, 0.03), (-0.135, 0.03), (-0.215, -0.04), (-0.31, -0.046), (-0.31, -0.07), (-0.2, -0.062)]
    body.slab(strut, 0.026, paint, 0.004)
    body.block(-0.325, -0.29, -0.078, 0.06, 0.034, paint, 0.004)
    body.slab(rounded([(-0.325, 0.068), (-0.35, 0.07), (-0.344, 0), (-0.352, -0.086), (-0.325, -0.086)]), 0.04, RUBBER, 0.005)
    body.slab(rounded([(-0.14, 0.064), (-0.16, 0.088), (-0.28, 0.088), (-0.28, 0.064)], cut=0.006), 0.04, RUBBER, 0.006)
    for z in (-0.18, -0.25):
        body.block(z - 0.004, z + 0.004, 0.05, 0.07, 0.01, BRIGHT, 0.001)
        body.pin(z, 0.041, 0.04, 0.007, trim)
    body.block(-0.062, -0.04, 0.018, 0.068, 0.042, DARK)


def chassis_rifle(paint, trim, length, calibre=0.011):
    """A bolt action in a metal chassis, with a vented handguard and a bipod."""
    body = Piece()
    guard_end = length - 0.26
    _skeleton_stock(body, paint, trim)
    _pistol_grip(body, RUBBER)
    chassis = [(-0.035, 0.052), (0.24, 0.052), (0.24, 0.016), (0.19, 0.008), (0.175, -0.018), (0.08, -0.018), (0.074, 0.012)]
    body.slab(chassis + [(-0.035, 0.016)], 0.046, paint, 0.004)
    body.slab([(-0.005, 0.04), (0.005, 0.074), (0.23, 0.074), (0.23, 0.04)], 0.036, DARK, 0.006)
    body.mark(0.09, 0.17, BORE, BORE + 0.011, 0.036, BRIGHT)
    body.mark(0.0, 0.15, 0.03, 0.036, 0.046, trim, slant=0.006)
    body.mark(0.158, 0.17, 0.03, 0.036, 0.046, trim, slant=0.006)
    guard = [(0.225, 0.075), (guard_end, 0.075), (guard_end + 0.012, 0.06), (guard_end - 0.016, 0.022), (0.225, 0.014)]
    body.slab(guard, 0.048, paint, 0.008)
    z = 0.25
    while z + 0.06 < guard_end:
        body.mark(z, z + 0.03, 0.052, 0.063, 0.048, BLACK, slant=0.008)
        body.mark(z, z + 0.03, 0.033, 0.039, 0.048, BLACK)
        z += 0.043
    body.rail(0.01, guard_end - 0.01, 0.083, DARK)
    for z in (-0.018, 0.205):
        body.pin(z, 0.036, 0.049, 0.004, BRIGHT)
    barrel = [(guard_end, calibre + 0.003), (guard_end + 0.05, calibre + 0.003, DARK), (guard_end + 0.05, calibre), (length, calibre)]
    body.tube((0, BORE, 0), barrel, STEEL)
    body.mark(guard_end + 0.07, length - 0.03, BORE - 0.0016, BORE + 0.0016, 2 * calibre, BLACK)
    _trigger(body, 0.012, 0.014)
    _bipod(body, guard_end - 0.06, 0.022)
    return Frame(body, _bolt(), (0, 0.083, 0.11), (0, BORE, length), (0, 0.0, 0.127))


def heavy_rifle(paint, trim, length):
    """A straight-line receiver for the largest cartridges."""
    body = Piece()
    upper = [(-0.31, 0.03), (-0.31, 0.072), (-0.29, 0.082), (0.54, 0.082), (0.575, 0.06), (0.55, 0.028)]
    body.slab(upper, 0.056, paint, 0.009)
    lower = [(-0.31, 0.034), (0.3, 0.034), (0.27, 0.006), (0.19, 0.002), (0.18, -0.024), (0.076, -0.024), (0.072, 0.01)]
    body.slab(lower + [(-0.13, 0.01), (-0.2, -0.03), (-0.31, -0.04)], 0.048, DARK, 0.005)
    body.slab(rounded([(-0.305, 0.084), (-0.345, 0.086), (-0.337, 0), (-0.347, -0.075), (-0.305, -0.07)]), 0.054, RUBBER, 0.006)
    body.slab(rounded([(-0.1, 0.07), (-0.12, 0.094), (-0.27, 0.094), (-0.28, 0.07)], cut=0.006), 0.06, RUBBER, 0.008)
    body.mark(-0.28, -0.2, -0.016, 0.012, 0.048, BLACK, slant=0.02)
    spike = [(0, 0.008), (0.035, 0.008), (0.035, 0.004), (0.06, 0.004, BRIGHT), (0.06, 0.014, RUBBER), (0.068, 0.014, RUBBER)]
    body.tube((0, -0.03, -0.265), spike, DARK, (90, 0, 0), sides=10)
    body.mark(0.07, 0.19, 0.05, 0.068, 0.056, BLACK)
    body.mark(0.078, 0.182, 0.054, 0.064, 0.057, BRIGHT)
    for i in range(3):
        body.mark(-0.08 + i * 0.024, -0.068 + i * 0.024, 0.04, 0.072, 0.056, trim, slant=0.02)
    for i in range(7):
        body.mark(0.25 + i * 0.04, 0.274 + i * 0.04, 0.05, 0.068, 0.056, BLACK, slant=0.01)
    body.mark(0.24, 0.53, 0.04, 0.043, 0.056, trim)
    for z in (-0.15, 0.02, 0.24):
        body.pin(z, 0.022, 0.051, 0.0045, BRIGHT)
    body.rail(-0.04, 0.5, 0.09, DARK)
    body.tube((0, BORE, 0), [(0.56, 0.02), (0.62, 0.02, DARK), (0.63, 0.014, trim), (length, 0.013)], STEEL)
    body.mark(0.65, length - 0.03, BORE - 0.002, BORE + 0.002, 0.028, BLACK)
    _pistol_grip(body, RUBBER)
    _trigger(body, 0.01, 0.012)
    _bipod(body, 0.49, 0.03)
    return Frame(body, _bolt(), (0, 0.09, 0.11), (0, BORE, length), (0, -0.004, 0.127))


def _charging_handle(z):
    handle = Piece()
    handle.tube((0, BORE + 0.004, z), [(0, 0.004), (0.034, 0.004), (0.036, 0.007), (0.046, 0.007)], BRIGHT, (0, 90, 0), sides=8)
    return handle


def assault_rifle(paint, trim):
    body = Piece()
    lower = [(-0.04, 0.045), (0.17, 0.045), (0.168, -0.028), (0.086, -0.02), (0.08, 0.012), (-0.04, 0.018)]
    body.slab(lower, 0.036, DARK, 0.003)
    body.slab([(-0.045, 0.042), (-0.035, 0.076), (0.18, 0.076), (0.18, 0.042)], 0.04, STEEL, 0.006)
    body.mark(0.07, 0.14, 0.052, 0.066, 0.04, BLACK)
    body.slab([(0.175, 0.077), (0.41, 0.077), (0.42, 0.06), (0.4, 0.026), (0.175, 0.022)], 0.048, paint, 0.008)
    for i in range(5):
        body.mark(0.198 + i * 0.04, 0.224 + i * 0.04, 0.05, 0.064, 0.048, BLACK, slant=0.008)
    body.mark(0.195, 0.385, 0.036, 0.04, 0.048, trim)
    body.slab(rounded([(0.29, 0.03), (0.335, 0.03), (0.322, -0.052), (0.29, -0.052)], cut=0.006), 0.028, RUBBER, 0.005)
    body.rail(-0.025, 0.4, 0.084, DARK)
    body.tube((0, BORE, 0), [(-0.24, 0.014), (-0.04, 0.014), (0.44, 0.012), (0.44, 0.009), (0.52, 0.009)], DARK)
    stock = [(-0.12, 0.076), (-0.27, 0.078), (-0.275, -0.055), (-0.245, -0.055), (-0.2, 0.012), (-0.12, 0.03)]
    body.slab(rounded(stock, cut=0.006), 0.04, paint, 0.006)
    body.block(-0.288, -0.268, -0.058, 0.08, 0.042, RUBBER, 0.004)
    body.mark(-0.25, -0.16, 0.034, 0.044, 0.04, BLACK, slant=0.008)
    for z in (-0.02, 0.15):
        body.pin(z, 0.032, 0.039, 0.004, BRIGHT)
    _pistol_grip(body, paint)
    _trigger(body, 0.014, 0.016)
    return Frame(body, _charging_handle(0.1), (0, 0.084, 0.09), (0, BORE, 0.52), (0, -0.004, 0.126))


def shotgun(furniture):
    body = Piece()
    stock = [(-0.02, 0.062), (-0.085, 0.026), (-0.12, 0.04), (-0.32, 0.022), (-0.32, -0.1), (-0.11, -0.036), (-0.085, -0.058)]
    body.slab(rounded(stock + [(-0.048, -0.046), (-0.02, 0.01)], 2), 0.042, furniture, 0.006)
    body.slab([(-0.316, 0.024), (-0.338, 0.024), (-0.34, -0.104), (-0.316, -0.1)], 0.044, RUBBER, 0.004)
    body.slab(rounded([(-0.03, 0.008), (-0.03, 0.058), (0.02, 0.076), (0.2, 0.076), (0.2, 0.004)], cut=0.006), 0.04, STEEL, 0.005)
    body.mark(0.1, 0.18, 0.046, 0.066, 0.04, BLACK)
    for i in range(4):
        shell = [(0, 0.0085), (0.012, 0.008, BRASS), (0.012, 0.0075), (0.05, 0.0075)]
        body.tube((-0.027, 0.064, 0.012 + i * 0.019), shell, RED, (90, 0, 0), sides=10)
    body.tube((0, BORE + 0.004, 0), [(0.2, 0.014), (0.6, 0.0125)], DARK)
    body.tube((0, 0.028, 0), [(0.2, 0.011), (0.52, 0.011), (0.52, 0.013), (0.545, 0.013, BRIGHT)], STEEL)
    body.block(0.49, 0.505, 0.014, 0.075, 0.03, DARK, 0.004)
    body.rail(0.03, 0.19, 0.084, DARK)
    _trigger(body, -0.008, 0.008)
    pump = Piece()
    ribs = [(0.27 + i * 0.008, 0.0235 if i % 2 else 0.021) for i in range(20)]
    pump.tube((0, 0.028, 0), [(0.26, 0.016), *ribs, (0.435, 0.016)], furniture, sides=12)
    return Frame(body, pump, (0, 0.084, 0.11), (0, BORE + 0.004, 0.6), (0, 0.01, 0.135))


def pistol(paint, trim):
    body = Piece()
    frame = [(-0.052, 0.042), (0.155, 0.042), (0.15, 0.022), (0.022, 0.018), (0.02, -0.072), (-0.036, -0.072), (-0.026, 0.022)]
    body.slab(rounded(frame + [(-0.056, 0.034)], cut=0.004), 0.028, paint, 0.003)
    body.slab(rounded([(-0.018, 0.014), (0.014, 0.014), (0.012, -0.064), (-0.028, -0.064)], cut=0.004), 0.034, trim, 0.003)
    for y in (0.002, -0.052):
        body.pin(-0.005, y, 0.036, 0.003, BRIGHT)
    for i in range(3):
        body.mark(0.105 + i * 0.013, 0.111 + i * 0.013, 0.025, 0.032, 0.028, BLACK)
    body.slab([(-0.04, 0.044), (-0.056, 0.062), (-0.05, 0.066), (-0.036, 0.056)], 0.008, DARK, 0.001)
    _trigger(body, 0.018, 0.021)
    slide = Piece()
    slide.slab([(-0.044, 0.042), (-0.038, 0.071), (0.162, 0.071), (0.165, 0.052), (0.156, 0.042)], 0.027, BRIGHT, 0.004)
    for i in range(6):
        slide.mark(-0.032 + i * 0.006, -0.0295 + i * 0.006, 0.047, 0.065, 0.027, DARK, slant=0.003)
    slide.mark(0.04, 0.08, 0.057, 0.067, 0.027, DARK)
    slide.block(0.146, 0.156, 0.07, 0.077, 0.004, RED, 0.001)
    return Frame(body, slide, (0, 0.071, 0.0), (0, 0.057, 0.16), (0, -0.07, -0.007))


def grenade_launcher(paint, trim):
    """A single-shot launcher with a wide barrel; a grenade sits in its mouth while it is loaded."""
    body = Piece()
    stock = [(-0.03, 0.06), (-0.3, 0.056), (-0.3, -0.07), (-0.27, -0.07), (-0.12, 0.0), (-0.03, 0.014)]
    body.slab(rounded(stock, cut=0.008), 0.04, paint, 0.006)
    body.block(-0.318, -0.296, -0.074, 0.06, 0.044, RUBBER, 0.004)
    body.slab([(-0.04, 0.018), (-0.04, 0.082), (0.12, 0.082), (0.14, 0.06), (0.14, 0.018)], 0.05, DARK, 0.006)
    body.tube((0, 0.05, 0), [(0.02, 0.034), (0.03, 0.036, trim), (0.05, 0.036), (0.06, 0.034, trim), (0.12, 0.034)], STEEL)
    for i in range(6):
        body.mark(0.03 + i * 0.014, 0.036 + i * 0.014, 0.02, 0.08, 0.072, BLACK)
    barrel = [(0.12, 0.03), (0.14, 0.03, DARK), (0.14, 0.028), (0.47, 0.028), (0.47, 0.031, trim), (0.5, 0.031, trim)]
    body.tube((0, 0.05, 0), barrel + [(0.5, 0.022, BLACK), (0.46, 0.022, BLACK)], paint, sides=18)
    body.slab(rounded([(0.2, 0.022), (0.37, 0.022), (0.36, -0.05), (0.33, -0.05), (0.3, 0.0), (0.2, 0.0)], cut=0.008), 0.034, RUBBER, 0.006)
    body.rail(0.0, 0.12, 0.09, DARK)
    body.slab([(0.42, 0.078), (0.43, 0.1), (0.445, 0.1), (0.45, 0.078)], 0.012, trim, 0.002)
    _pistol_grip(body, RUBBER)
    _trigger(body, 0.01, 0.012)
    grenade = Piece()
    grenade.tube((0, 0.05, 0), [(0.44, 0.021), (0.47, 0.021, BRASS), (0.475, 0.019), (0.49, 0.016, OLIVE), (0.498, 0.008, OLIVE)], BRASS, sides=14)
    latch = Piece()
    latch.block(0.1, 0.13, 0.082, 0.092, 0.016, BRIGHT, 0.002)
    return Frame(body, latch, (0, 0.09, 0.05), (0, 0.05, 0.5), (0, 0.0, 0.1), {"Projectile": grenade})


def grenade():
    """A launched grenade, nose forward, centred on its origin."""
    piece = Piece()
    piece.tube((0, 0, 0), [(-0.03, 0.02), (-0.004, 0.02, BRASS), (0.0, 0.018), (0.018, 0.016, OLIVE), (0.03, 0.006, OLIVE)], BRASS, sides=14)
    piece.tube((0, 0, 0), [(0.0, 0.0185), (0.006, 0.0185)], RED, sides=14)
    return piece


def _rod(piece, start, end, radii, colour, sides=8):
    """A tube from one point to another, level: its radius goes from the first of `radii` to the second."""
    dx, dz = end[0] - start[0], end[2] - start[2]
    length = math.hypot(dx, dz)
    piece.tube(start, [(0, radii[0]), (length, radii[1])], colour, (0, math.degrees(math.atan2(dx, dz)), 0), sides=sides)


def _prod(drawn, colour, trim):
    """The bow across the front of a crossbow: swept back with its string at the latch, or nearly straight and slack."""
    prod = Piece()
    front, span = 0.445, 0.25
    sweep = 0.09 if drawn else 0.03
    latch = 0.17
    for side in (-1, 1):
        root, tip = (side * 0.018, 0.06, front), (side * span, 0.06, front - sweep)
        _rod(prod, root, tip, (0.01, 0.006), colour)
        prod.box(tip, (0.012, 0.022, 0.014), trim)
        _rod(prod, tip, (0, 0.06, latch) if drawn else (0, 0.06, front - sweep), (0.0018, 0.0018), BRIGHT, 6)
    prod.block(front - 0.02, front + 0.02, 0.048, 0.072, 0.05, trim, 0.004)
    return prod


def crossbow(wood, colour, trim):
    """A stock with a rail, and a bow across its front; its bolt lies on the rail while it is loaded."""
    body = Piece()
    stock = [(-0.02, 0.062), (-0.09, 0.04), (-0.31, 0.046), (-0.31, -0.09), (-0.12, -0.03), (-0.02, 0.012)]
    body.slab(rounded(stock, 2, 0.012), 0.04, wood, 0.006)
    body.block(-0.33, -0.306, -0.094, 0.05, 0.044, RUBBER, 0.004)
    body.slab([(-0.02, 0.012), (-0.02, 0.062), (0.46, 0.062), (0.47, 0.05), (0.46, 0.03), (0.2, 0.024), (0.14, -0.01)], 0.034, wood, 0.005)
    body.block(0.0, 0.45, 0.058, 0.066, 0.012, DARK, 0.001)
    body.block(0.15, 0.18, 0.062, 0.078, 0.03, DARK, 0.003)
    body.slab([(0.46, 0.0), (0.5, 0.0), (0.5, 0.07), (0.47, 0.07)], 0.03, DARK, 0.004)
    body.tube((0, 0.0, 0.49), [(0, 0.02), (0.006, 0.02)], DARK, (90, 0, 0), sides=12)
    body.rail(0.0, 0.14, 0.094, DARK)
    for z in (0.05, 0.3):
        body.pin(z, 0.04, 0.036, 0.004, trim)
    _trigger(body, 0.0, 0.012)
    quarrel = Piece()
    quarrel.tube((0, 0.071, 0), [(0.16, 0.003), (0.47, 0.003), (0.475, 0.005, BRIGHT), (0.5, 0.0005, BRIGHT)], wood, sides=8)
    quarrel.slab([(0.165, 0.071), (0.2, 0.071), (0.19, 0.083)], 0.002, RED, 0.0005)
    extras = {"BowLoaded": _prod(True, colour, trim), "BowUnloaded": _prod(False, colour, trim), "CrossbowBolt": quarrel}
    lever = Piece()
    lever.block(0.12, 0.2, 0.066, 0.072, 0.006, BRIGHT, 0.001, x=0.02)
    return Frame(body, lever, (0, 0.094, 0.06), (0, 0.071, 0.5), (0, 0.0, 0.1), extras, ("BowUnloaded",))


def festive_rifle(paint, trim, length, lights=10):
    """A chassis rifle with a string of coloured lights along its handguard and barrel, each a node of its own."""
    frame = chassis_rifle(paint, trim, length)
    colours = [RED, rgb("#3fae5a"), GOLD, rgb("#3f8fc9")]
    for i in range(lights):
        z = 0.03 + (length - 0.08) * i / (lights - 1)
        bulb = Piece()
        y = 0.09 if z < length - 0.27 else BORE + 0.016
        bulb.tube((0, y, z), [(-0.008, 0.0), (-0.007, 0.006), (0.003, 0.009), (0.009, 0.005), (0.011, 0.0)], colours[i % 4], (-90, 0, 0), sides=8)
        frame.extras[f"Light{i}"] = bulb
    return frame


def dragon_rifle(paint, trim, length):
    """A heavy rifle whose muzzle is a dragon's open jaw."""
    frame = heavy_rifle(paint, trim, length)
    head = Piece()
    z = length - 0.06
    head.slab([(z, 0.072), (z + 0.05, 0.08), (z + 0.085, 0.066), (z + 0.075, 0.062), (z + 0.04, 0.068), (z + 0.005, 0.058)], 0.04, trim, 0.006)
    head.slab([(z, 0.04), (z + 0.005, 0.052), (z + 0.04, 0.044), (z + 0.08, 0.042), (z + 0.085, 0.034), (z + 0.04, 0.03)], 0.036, trim, 0.006)
    for side in (-1, 1):
        head.pin(z + 0.03, 0.069, 0.042, 0.004, RED)
        head.slab([(z - 0.01, 0.08), (z - 0.05, 0.105), (z - 0.02, 0.078)], 0.006, trim, 0.001, x=side * 0.016)
    for i in range(4):
        head.mark(z + 0.045 + i * 0.01, z + 0.05 + i * 0.01, 0.044, 0.058, 0.036, BRIGHT)
    frame.extras["DragonHead"] = head
    return frame


def _turret(piece, z, angles, radius, colour, trim):
    knob = [(0.012, radius), (0.022, radius), (0.025, radius + 0.001, trim), (0.034, radius + 0.001), (0.036, radius - 0.002)]
    piece.tube((0, SCOPE_AXIS, z), knob, colour, angles, sides=10)


@dataclass
class Lens:
    """An optic's eyepiece, facing the eye, and the point at its front from which it sees."""

    centre: tuple
    radius: float
    front: tuple


def scope(level):
    """Longer, with a wider lens and more to turn, at each level. Answers it with the point to put the eye and its lens."""
    colour, trim = FINISHES[level]
    piece = Piece()
    tube, bell, eye = 0.011 + 0.0009 * level, 0.016 + 0.0028 * level, 0.016 + 0.001 * level
    back, front = -0.12 - 0.006 * level, 0.12 + 0.016 * level + (0.035 if level >= 4 else 0)
    profile = [(back + 0.004, eye - 0.003, LENS), (back, eye - 0.003, BLACK), (back, eye, RUBBER), (back + 0.012, eye, RUBBER)]
    profile += [(back + 0.04, eye), (back + 0.048, eye + 0.001, trim), (back + 0.062, tube), (0.068, tube)]
    profile += [(0.095 + 0.005 * level, bell), (front - 0.014, bell), (front - 0.008, bell + 0.001, trim), (front, bell + 0.001)]
    profile += [(front, bell - 0.002, BLACK), (front - 0.005, bell - 0.002, LENS)]
    piece.tube((0, SCOPE_AXIS, 0), profile, colour, sides=20)
    for z in (-0.045, 0.045):
        piece.tube((0, SCOPE_AXIS, z), [(-0.007, tube + 0.0035), (0.007, tube + 0.0035)], STEEL)
        piece.slab([(z - 0.012, -0.003), (z + 0.012, -0.003), (z + 0.007, 0.026), (z - 0.007, 0.026)], 0.024, STEEL)
        piece.pin(z, 0.005, 0.03, 0.004, BRIGHT)
    piece.tube((0, SCOPE_AXIS, 0), [(-0.02, tube), (-0.014, tube + 0.004), (0.014, tube + 0.004), (0.02, tube)], colour)
    for angles in [(-90, 0, 0), (0, -90, 0), (0, 90, 0)][: 1 + min(level, 2)]:
        _turret(piece, 0, angles, 0.008 + 0.001 * level, DARK, trim)
    if level == 5:
        piece.block(0.034, 0.085, SCOPE_AXIS + 0.019, SCOPE_AXIS + 0.042, 0.03, DARK, 0.004)
        piece.tube((0, SCOPE_AXIS + 0.032, 0.085), [(0, 0.007), (0.003, 0.006, RED)], trim, sides=10)
    return piece, (0, SCOPE_AXIS, back - 0.06), Lens((0, SCOPE_AXIS, back + 0.0035), eye - 0.003, (0, SCOPE_AXIS, front))


def sight(level):
    """A short optic for the weapons that are not rifles."""
    colour, trim = FINISHES[level]
    piece = Piece()
    radius, half = 0.011 + 0.0012 * level, 0.016 + 0.005 * level
    axis = radius + 0.008
    profile = [(-half + 0.003, radius - 0.003, LENS), (-half, radius - 0.003, BLACK), (-half, radius), (half - 0.009, radius)]
    profile += [(half - 0.005, radius + 0.002, trim), (half, radius + 0.002), (half, radius - 0.001), (half - 0.003, radius - 0.001, LENS)]
    piece.tube((0, axis, 0), profile, colour, sides=16)
    piece.block(-half * 0.7, half * 0.7, -0.002, 0.011, 0.02, STEEL)
    piece.tube((0, axis, 0), [(0, 0.006), (radius + 0.004, 0.006), (radius + 0.007, 0.006, trim)], DARK, (-90, 0, 0), sides=8)
    return piece, (0, axis, -half - 0.1), Lens((0, axis, -half + 0.0025), radius - 0.003, (0, axis, half))


def muzzle(level):
    """A thread cap, then ever larger brakes."""
    colour, trim = FINISHES[level]
    piece = Piece()
    radius, length = 0.0135 + 0.0008 * level, 0.018 + 0.016 * level
    if level < 3:
        profile = [(-0.004, radius - 0.002), (0, radius, trim), (0.006, radius, trim), (length, radius), (length + 0.003, radius - 0.003)]
        piece.tube((0, 0, 0), profile + [(length + 0.003, 0.005, STEEL), (length + 0.001, 0.005, BLACK)], colour)
        width = 2 * radius - 0.001
    else:
        width = 2 * radius + 0.008
        piece.tube((0, 0, 0), [(-0.008, radius - 0.002), (-0.004, radius), (0.016, radius)], trim)
        nose = [(length - 0.006, -radius), (length + 0.004, -0.008), (length + 0.004, 0.008), (length - 0.006, radius)]
        piece.slab([(0.012, -radius), *nose, (0.012, radius)], width, colour, 0.004)
        piece.tube((0, 0, length), [(0, 0.008), (0.008, 0.007), (0.008, 0.005), (0.007, 0.005, BLACK)], trim, sides=10)
    for port in range(level if level < 3 else level - 1):
        z = (0.014 if level < 3 else 0.021) + port * 0.016
        piece.mark(z, z + 0.008, -0.0016 * (level + 2), 0.0016 * (level + 2), width, BLACK, slant=0.003)
    return piece


def silencer():
    piece = Piece()
    profile = [(-0.006, 0.013), (0.008, 0.02, STEEL), (0.03, 0.02), (0.03, 0.0215), (0.125, 0.0215, OLIVE), (0.125, 0.02)]
    piece.tube((0, 0, 0), profile + [(0.155, 0.02), (0.163, 0.016, STEEL), (0.163, 0.005), (0.16, 0.005, BLACK)], DARK, sides=16)
    return piece


def clip(level, depth, growth, curve, length=0.074, width=0.026):
    """A magazine that hangs from its slot, `growth` deeper at each level and bent forward by `curve`."""
    colour, trim = FINISHES[level]
    piece = Piece()
    depth += growth * level
    spine = [(curve * (depth * i / 5) ** 2, -depth * i / 5) for i in range(6)]
    half = length / 2
    piece.slab([(z - half, y) for z, y in spine] + [(z + half, y) for z, y in spine[::-1]], width, colour, 0.002)
    for (z0, y0), (z1, y1) in zip(spine[1:-1], spine[2:]):
        for rib in (-0.45, 0, 0.45):
            piece.mark(z1 + rib * half - 0.002, z1 + rib * half + 0.002, y1, y0, width, shade(colour, 0.55), z0 - z1)
    z, y = spine[-1]
    piece.block(z - half - 0.003, z + half + 0.003, y - 0.006, y + 0.002, width + 0.004, trim)
    return piece


TIPS = [COPPER, STEEL, rgb("#3fae5a"), rgb("#3f8fc9"), RED, GOLD]


def bullet(level):
    """Standing on its base."""
    piece = Piece()
    size = 1 + 0.06 * level
    profile = [(0, 0.0075), (0.002, 0.0075), (0.003, 0.006), (0.005, 0.0075), (0.046, 0.007), (0.052, 0.0045), (0.058, 0.0045)]
    profile += [(0.058, 0.004), (0.068, 0.0038, COPPER), (0.076, 0.0024, TIPS[level]), (0.083, 0.0003, TIPS[level])]
    sized = [(z * size, radius * size, *paint) for z, radius, *paint in profile]
    piece.tube((0, 0, 0), sized, BRASS if level < 4 else BRIGHT, (-90, 0, 0), sides=12)
    return piece


def shell(level):
    piece = Piece()
    profile = [(0, 0.0115), (0.002, 0.0115), (0.002, 0.0105), (0.012 + 0.002 * level, 0.0105)]
    piece.tube((0, 0, 0), profile + [(0.06, 0.0103, TIPS[level]), (0.063, 0.008, TIPS[level])], BRASS, (-90, 0, 0), sides=12)
    return piece


def slug():
    """A bullet in flight, larger than life, with its tip at the origin."""
    piece = Piece()
    tail = [(-0.075, 0.007), (-0.064, 0.0098), (-0.052, 0.0098), (-0.051, 0.0088, BRASS), (-0.047, 0.0088, BRASS), (-0.046, 0.0098)]
    piece.tube((0, 0, 0), tail + [(-0.034, 0.0096), (-0.02, 0.0075), (-0.009, 0.0044), (0, 0.0006)], COPPER, sides=20)
    return piece
