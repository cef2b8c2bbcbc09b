"""The tanks' look, shared by the levels' target tanks and the tank yard's driven ones: a hull
with a sloped front plate and fenders, tracks with road wheels, a turret with its hatch, and a
barrel with a muzzle brake. +z is the tank's front and +y up; each builder returns the meshes of
one part around its own origin, so a generator can hang them on whatever it moves.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh, obj  # noqa: E402

OLIVE = "#556b2f"
OLIVE_LIGHT = "#6b8e23"
TRACK = "#2b2b2b"
RUBBER = "#1c1c1c"
STEEL = "#3f4f1f"
GUNMETAL = "#2a2e2a"


def hull(paint, trim, width=2.1, length=3.3, height=0.6, fender_width=None, fender_y=None):
    """The hull body centred on the origin: the box, a front plate sloping up to the deck, an
    engine deck, fenders reaching over the tracks (`fender_width` across, by default 0.9 more
    than the hull, at height `fender_y`, by default just under the deck) and two exhausts at the
    back."""
    h = height
    fender_width = fender_width or width + 0.9
    fender_y = h / 2 - 0.04 if fender_y is None else fender_y
    return [mesh("HullBody", "RoundedBox", paint, scale=(width, h, length)),
            mesh("Glacis", "Wedge", paint, position=(0, 0, length / 2 + 0.3), scale=(width, h, 0.6)),
            mesh("Deck", "RoundedBox", trim, position=(0, h / 2 + 0.03, -length * 0.3), scale=(width * 0.8, 0.06, length * 0.3)),
            mesh("Fenders", "RoundedBox", paint, position=(0, fender_y, 0.1), scale=(fender_width, 0.08, length + 0.5))] + \
        [mesh("Exhaust" + tag, "RoundedCylinder", "#444444", position=(side * width * 0.3, h * 0.2, -length / 2 - 0.05),
              rotation=(90, 0, 0), scale=(0.2, 0.12, 0.2)) for side, tag in ((-1, "L"), (1, "R"))]


def track(name, x, y, length=3.6, height=0.7, width=0.45):
    """One track's belt, its rounded ends standing in for the run round the end wheels."""
    return mesh(name, "RoundedBox", TRACK, position=(x, y, 0), scale=(width, height, length))


def road_wheels(prefix, x, y, zs, radius, trim, outward):
    """Road wheels on the outside of a track at `x`, each a rubber-rimmed disc with a hub cap;
    `outward` is +1 on the left side and -1 on the right, where the hub faces."""
    wheels = []
    for i, z in enumerate(zs):
        wheels.append(mesh("%s%d" % (prefix, i), "RoundedCylinder", RUBBER, position=(x, y, z), rotation=(0, 0, 90),
                           scale=(2 * radius, 0.06, 2 * radius)))
        wheels.append(mesh("%sHub%d" % (prefix, i), "Cylinder", trim, position=(x + outward * 0.05, y, z),
                           rotation=(0, 0, 90), scale=(radius, 0.04, radius)))
    return wheels


def turret(paint, trim):
    """The turret centred on its turning point: a low rounded body, a cupola with its hatch, a
    mantlet where the gun leaves it, and a stowage box at the back."""
    return [mesh("TurretBody", "RoundedBox", paint, scale=(1.5, 0.55, 1.8)),
            mesh("TurretFront", "Wedge", paint, position=(0, 0, 1.05), scale=(1.3, 0.55, 0.3)),
            mesh("Cupola", "RoundedCylinder", trim, position=(0.35, 0.33, -0.3), scale=(0.5, 0.1, 0.5)),
            mesh("Hatch", "RoundedCylinder", paint, position=(0.35, 0.45, -0.3), scale=(0.4, 0.03, 0.4)),
            mesh("Mantlet", "RoundedBox", trim, position=(0, -0.02, 0.95), scale=(0.6, 0.4, 0.3)),
            mesh("Stowage", "RoundedBox", trim, position=(0, 0.02, -1.0), scale=(1.2, 0.35, 0.3))]


def gun_barrel(length=2.6, bore=0.18, color=GUNMETAL):
    """A gun barrel reaching `length` forward from the origin, with a muzzle brake at its end."""
    return [mesh("Barrel", "Cylinder", color, position=(0, 0, length / 2), rotation=(90, 0, 0),
                 scale=(bore, length / 2, bore)),
            mesh("Muzzle", "RoundedCylinder", color, position=(0, 0, length), rotation=(90, 0, 0),
                 scale=(bore * 1.6, 0.14, bore * 1.6))]


def tank_model(paint=OLIVE, trim=OLIVE_LIGHT):
    """A whole tank standing on the ground at the origin, 2.4 wide and about 3.6 long, its turret
    top at about 1.8: the look of the levels' target tanks."""
    track_x = 1.25
    return [obj("Hull", position=[0, 0.75, 0], children=hull(paint, trim, width=2.05, length=3.2, height=0.6)),
            track("TrackL", -track_x, 0.38), track("TrackR", track_x, 0.38)] + \
        road_wheels("WheelL", -track_x - 0.24, 0.33, (-1.3, -0.65, 0, 0.65, 1.3), 0.27, trim, -1) + \
        road_wheels("WheelR", track_x + 0.24, 0.33, (-1.3, -0.65, 0, 0.65, 1.3), 0.27, trim, 1) + \
        [obj("Turret", position=[0, 1.4, -0.2], children=turret(trim, paint) +
             [obj("Gun", position=[0, 0, 1.05], children=gun_barrel())])]

