"""The playable characters' procedural bodies, shared by the level scene and the menu's character
stands. Every body has the same bones (the animation controller moves Model/Hips/Torso, ArmL,
ArmR, LegL and LegR), the same axe points (AxeBack on the torso, AxeHand in the right hand) and
the same carry anchors (CarryHand in the left hand, CarryShoulder on the left shoulder).
What tells them apart is the outfit's colours and one piece of gear each.

    from characters import CHARACTERS, character_model
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh, obj  # noqa: E402

# (number, display name), in the order the menu shows them; number 1 is the one a new player owns.
CHARACTERS = [(1, "Rook"), (2, "Ember"), (3, "Warden"), (4, "Brute")]

SKIN = "#f1c27d"

# number: (chest, arms, legs)
OUTFITS = {
    1: ("#2d6cdf", "#2d6cdf", "#3b3b58"),
    2: ("#c0392b", "#c0392b", "#3b3b58"),
    3: ("#3f7d3a", "#6b4f2a", "#4a3b2a"),
    4: ("#6c6f75", "#b8860b", "#2b2b2b"),
}


def axe_visual(scale=1.0):
    """The axe's look: a wooden handle and a steel blade, the same on the back, in the hand and in flight."""
    s = scale
    return [mesh("Handle", "Cylinder", "#8b5a2b", scale=(0.06 * s, 0.45 * s, 0.06 * s)),
            mesh("Blade", "Box", "#c0c6cc", position=(0.12 * s, 0.35 * s, 0), scale=(0.28 * s, 0.22 * s, 0.04 * s))]


# The head sits at (0, 0.55, 0) in the torso, 0.36 across; each piece of gear is placed around it.
def _helmet():
    """A steel cap with a nose guard."""
    return [mesh("Helmet", "Sphere", "#aab2bd", position=(0, 0.64, 0), scale=(0.4, 0.24, 0.4)),
            mesh("NoseGuard", "Box", "#aab2bd", position=(0, 0.55, 0.19), scale=(0.05, 0.16, 0.03))]


def _hood():
    """A pointed hood hanging down over the back."""
    return [mesh("Hood", "Cone", "#7a1f16", position=(0, 0.72, -0.03), scale=(0.42, 0.42, 0.42)),
            mesh("HoodBack", "Box", "#7a1f16", position=(0, 0.4, -0.19), scale=(0.36, 0.3, 0.05))]


def _hat():
    """A broad-brimmed ranger's hat."""
    return [mesh("HatBrim", "Cylinder", "#4a3b2a", position=(0, 0.7, 0), scale=(0.62, 0.02, 0.62)),
            mesh("HatCrown", "Cylinder", "#4a3b2a", position=(0, 0.8, 0), scale=(0.3, 0.1, 0.3)),
            mesh("HatBand", "Cylinder", "#d4a017", position=(0, 0.73, 0), scale=(0.31, 0.02, 0.31))]


def _shoulder_pads():
    """Round gold pads on both shoulders and a dark beard."""
    return [mesh("PadL", "Sphere", "#b8860b", position=(-0.36, 0.3, 0), scale=(0.3, 0.2, 0.34)),
            mesh("PadR", "Sphere", "#b8860b", position=(0.36, 0.3, 0), scale=(0.3, 0.2, 0.34)),
            mesh("Beard", "Box", "#3b2a1a", position=(0, 0.42, 0.15), scale=(0.26, 0.16, 0.08))]


GEAR = {1: _helmet, 2: _hood, 3: _hat, 4: _shoulder_pads}


def character_model(number):
    """The "Model" object tree of character `number` (1 to 4)."""
    if number not in OUTFITS:
        raise ValueError("character_model: no character %r (characters are %s)" % (number, sorted(OUTFITS)))
    chest, arms, legs = OUTFITS[number]
    return obj("Model", children=[
        obj("Hips", position=[0, 0.95, 0], children=[
            obj("Torso", position=[0, 0.35, 0], children=[
                mesh("Chest", "Box", chest, scale=(0.55, 0.65, 0.32)),
                mesh("Head", "Sphere", SKIN, position=(0, 0.55, 0), scale=(0.36, 0.36, 0.36)),
                obj("Gear", children=GEAR[number]()),
                obj("AxeBack", position=[0.05, 0.1, -0.22], rotation=[0, 0, 35], children=axe_visual()),
                obj("CarryShoulder", position=[-0.3, 0.42, 0]),
            ]),
            obj("ArmL", position=[-0.36, 0.62, 0], children=[
                mesh("Upper", "Box", arms, position=(0, -0.3, 0), scale=(0.15, 0.6, 0.15)),
                # Where a carried object sits: in the free left hand, or on the left shoulder.
                obj("CarryHand", position=[0, -0.62, 0.12])]),
            obj("ArmR", position=[0.36, 0.62, 0], children=[
                mesh("Upper", "Box", arms, position=(0, -0.3, 0), scale=(0.15, 0.6, 0.15)),
                obj("AxeHand", active=False, position=[0, -0.6, 0.1], rotation=[90, 0, 0], children=axe_visual()),
            ]),
            obj("LegL", position=[-0.14, 0, 0], children=[
                mesh("Leg", "Box", legs, position=(0, -0.47, 0), scale=(0.2, 0.9, 0.2))]),
            obj("LegR", position=[0.14, 0, 0], children=[
                mesh("Leg", "Box", legs, position=(0, -0.47, 0), scale=(0.2, 0.9, 0.2))]),
        ]),
    ])
