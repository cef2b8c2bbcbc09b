"""The playable characters' procedural bodies, shared by the level scene and the menu's character
stands. Every body has the same bones (the animation controller moves Model/Hips/Torso, ArmL,
ArmR, LegL and LegR), the same axe points (AxeBack on the torso, AxeHand in the right hand) and
the same carry anchors (CarryHand in the left hand, CarryShoulder on the left shoulder).
What tells them apart is the outfit's colours, its mark on the chest and one piece of gear each;
all share the rounded limbs and the face of tools/models/figure.py.

    from characters import CHARACTERS, character_model
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh, obj  # noqa: E402
from models import figure  # noqa: E402

# (number, display name), in the order the menu shows them; number 1 is the one a new player owns.
CHARACTERS = [(1, "Rook"), (2, "Ember"), (3, "Warden"), (4, "Brute")]

SKIN = "#f1c27d"

# number: (chest, sleeves, legs, boots, belt, brows). Rook wears blue, Ember red, Warden green and
# brown, Brute grey and gold.
OUTFITS = {
    1: ("#2d6cdf", "#2d6cdf", "#3b3b58", "#26263a", "#8b5a2b", "#5a3a1e"),
    2: ("#c0392b", "#c0392b", "#3b3b58", "#3a2418", "#2b2b2b", "#8a3a1a"),
    3: ("#3f7d3a", "#6b4f2a", "#4a3b2a", "#2e241a", "#2e241a", "#4a3020"),
    4: ("#6c6f75", "#b8860b", "#2b2b2b", "#1e1e1e", "#b8860b", "#1e1a16"),
}
# Each outfit's own mark on the chest, in front of the chest's face at z = 0.16.
EMBLEMS = {
    1: lambda: [mesh("Emblem", "RoundedBox", "#f2c744", position=(0, 0.1, 0.165), rotation=(0, 0, 45),
                     scale=(0.16, 0.16, 0.03))],
    2: lambda: [mesh("Sash", "RoundedBox", "#f39c12", position=(0, 0.02, 0.165), rotation=(0, 0, -38),
                     scale=(0.12, 0.8, 0.03))],
    3: lambda: [mesh("Strap", "RoundedBox", "#6b4f2a", position=(0, 0.02, 0.165), rotation=(0, 0, 38),
                     scale=(0.1, 0.8, 0.03)),
                mesh("Buckle", "RoundedBox", "#d4a017", position=(0.07, 0.1, 0.18), rotation=(0, 0, 38),
                     scale=(0.08, 0.08, 0.02))],
    4: lambda: [mesh("Plate", "RoundedBox", "#b8860b", position=(0, 0.12, 0.165), scale=(0.34, 0.22, 0.03))],
}

def axe_visual(scale=1.0):
    """The axe's look: a wooden handle and a steel blade, the same on the back, in the hand and in flight."""
    s = scale
    return [mesh("Handle", "Cylinder", "#8b5a2b", scale=(0.06 * s, 0.45 * s, 0.06 * s)),
            mesh("Blade", "Box", "#c0c6cc", position=(0.12 * s, 0.35 * s, 0), scale=(0.28 * s, 0.22 * s, 0.04 * s))]


# The head sits at (0, 0.55, 0) in the torso, 0.36 across; each piece of gear is placed around it.
def _helmet():
    """A steel cap with a rim and a nose guard."""
    return [mesh("Helmet", "Sphere", "#aab2bd", position=(0, 0.69, -0.02), scale=(0.4, 0.26, 0.4)),
            mesh("HelmetRim", "RoundedCylinder", "#8d96a3", position=(0, 0.665, -0.02), scale=(0.42, 0.025, 0.42)),
            mesh("NoseGuard", "RoundedBox", "#aab2bd", position=(0, 0.63, 0.185), scale=(0.05, 0.1, 0.03))]


def _hood():
    """A pointed hood hanging down over the back."""
    return [mesh("Hood", "Cone", "#7a1f16", position=(0, 0.74, -0.04), scale=(0.42, 0.4, 0.42)),
            mesh("HoodCap", "Sphere", "#7a1f16", position=(0, 0.64, -0.06), scale=(0.4, 0.28, 0.38)),
            mesh("HoodBack", "RoundedBox", "#7a1f16", position=(0, 0.4, -0.19), scale=(0.36, 0.3, 0.06))]


def _hat():
    """A broad-brimmed ranger's hat."""
    return [mesh("HatBrim", "RoundedCylinder", "#4a3b2a", position=(0, 0.7, 0), scale=(0.62, 0.02, 0.62)),
            mesh("HatCrown", "RoundedCylinder", "#4a3b2a", position=(0, 0.8, 0), scale=(0.3, 0.1, 0.3)),
            mesh("HatBand", "Cylinder", "#d4a017", position=(0, 0.73, 0), scale=(0.31, 0.02, 0.31))]


def _shoulder_pads():
    """Round gold pads on both shoulders and a dark beard."""
    return [mesh("PadL", "Sphere", "#b8860b", position=(-0.36, 0.3, 0), scale=(0.3, 0.2, 0.34)),
            mesh("PadR", "Sphere", "#b8860b", position=(0.36, 0.3, 0), scale=(0.3, 0.2, 0.34)),
            mesh("Beard", "RoundedBox", "#3b2a1a", position=(0, 0.44, 0.14), scale=(0.26, 0.14, 0.1))]


GEAR = {1: _helmet, 2: _hood, 3: _hat, 4: _shoulder_pads}


def character_model(number):
    """The "Model" object tree of character `number` (1 to 4)."""
    if number not in OUTFITS:
        raise ValueError("character_model: no character %r (characters are %s)" % (number, sorted(OUTFITS)))
    chest, sleeves, legs, boots, belt, brows = OUTFITS[number]
    return obj("Model", children=[
        obj("Hips", position=[0, 0.95, 0], children=[
            mesh("Pelvis", "RoundedBox", legs, position=(0, 0.02, 0), scale=(0.46, 0.22, 0.28)),
            obj("Torso", position=[0, 0.35, 0], children=[
                mesh("Chest", "RoundedBox", chest, scale=(0.55, 0.65, 0.32)),
                mesh("Belt", "RoundedBox", belt, position=(0, -0.27, 0), scale=(0.57, 0.09, 0.34)),
                mesh("Neck", "Cylinder", SKIN, position=(0, 0.36, 0), scale=(0.14, 0.05, 0.14)),
                mesh("Head", "Sphere", SKIN, position=(0, 0.55, 0), scale=(0.36, 0.37, 0.36)),
                obj("Face", position=[0, 0.55, 0], children=figure.face(0.18, SKIN, brows, brow_tilt=8 * (number % 2))),
                obj("Outfit", children=EMBLEMS[number]()),
                obj("Gear", children=GEAR[number]()),
                obj("AxeBack", position=[0.05, 0.1, -0.22], rotation=[0, 0, 35], children=axe_visual()),
                obj("CarryShoulder", position=[-0.3, 0.42, 0]),
            ]),
            obj("ArmL", position=[-0.36, 0.62, 0], children=figure.arm(sleeves, sleeves, SKIN) + [
                # Where a carried object sits: in the free left hand, or on the left shoulder.
                obj("CarryHand", position=[0, -0.62, 0.12])]),
            obj("ArmR", position=[0.36, 0.62, 0], children=figure.arm(sleeves, sleeves, SKIN) + [
                obj("AxeHand", active=False, position=[0, -0.6, 0.1], rotation=[90, 0, 0], children=axe_visual()),
            ]),
            obj("LegL", position=[-0.14, 0, 0], children=figure.leg(legs, boots)),
            obj("LegR", position=[0.14, 0, 0], children=figure.leg(legs, boots)),
        ]),
    ])
