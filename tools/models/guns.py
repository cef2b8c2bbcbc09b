"""The guns' look: a gun on a stand behind a ring of sandbags. The turret is what turns to the
player; its barrel points along its +z."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh, obj  # noqa: E402

STAND = "#4a4a4a"
HOUSING = "#8b0000"
SANDBAG = "#b59a6a"
BARREL = "#222222"


def sandbags(radius=1.0, count=8):
    """A low ring of sandbags round the stand's foot."""
    import math
    bags = []
    for i in range(count):
        a = 2 * math.pi * i / count
        bags.append(mesh("Sandbag%d" % i, "RoundedBox", SANDBAG, position=(radius * math.sin(a), 0.18, radius * math.cos(a)),
                         rotation=(0, math.degrees(a), 0), scale=(0.75, 0.32, 0.4)))
    return bags


def stand():
    """A plinth with a post up to the turret's pivot at 1.4."""
    return [mesh("Base", "RoundedCylinder", STAND, position=(0, 0.25, 0), scale=(1.2, 0.25, 1.2)),
            mesh("Post", "Cylinder", STAND, position=(0, 0.8, 0), scale=(0.3, 0.35, 0.3)),
            mesh("Bearing", "RoundedCylinder", "#5c5c5c", position=(0, 1.12, 0), scale=(0.7, 0.06, 0.7))]


def turret_parts():
    """The turning part around its pivot: a rounded red housing, a barrel with a flash hider and
    a sight on top."""
    return [mesh("Head", "Sphere", HOUSING, scale=(0.9, 0.8, 0.9)),
            mesh("Shield", "RoundedBox", HOUSING, position=(0, 0, 0.35), scale=(0.8, 0.55, 0.2)),
            mesh("Barrel", "Cylinder", BARREL, position=(0, 0, 0.8), rotation=(90, 0, 0), scale=(0.18, 0.6, 0.18)),
            mesh("FlashHider", "RoundedCylinder", BARREL, position=(0, 0, 1.4), rotation=(90, 0, 0), scale=(0.26, 0.1, 0.26)),
            mesh("Sight", "RoundedBox", "#303030", position=(0, 0.45, 0.05), scale=(0.12, 0.12, 0.3))]


def gun_model(turret_components=()):
    """A gun on its stand; `turret_components` go on the turning part (its aim)."""
    return stand() + sandbags() + [obj("Turret", turret_components, turret_parts(), position=[0, 1.4, 0])]
