"""Body parts for people: rounded limbs made of capsules, a head with a face, boots and hands.
Sizes are in world units; +z is where the figure looks, +y is up, and every limb hangs down from
its bone's origin, so the animation's bones turn the limbs at the shoulder and the hip.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh, obj  # noqa: E402

EYE_WHITE = "#f7f4ee"
PUPIL = "#1d1d24"
MOUTH = "#7a2e2a"


def capsule_between(name, color, top, bottom, thickness):
    """A capsule `thickness` across from height `top` down to height `bottom` (top > bottom) on
    the bone's y axis; the caps round off both ends."""
    if top <= bottom:
        raise ValueError("capsule_between %s: top %r must be above bottom %r" % (name, top, bottom))
    return mesh(name, "Capsule", color, position=(0, (top + bottom) / 2, 0),
                scale=(thickness, (top - bottom) / 2, thickness))


def arm(upper_color, fore_color, hand_color, length=0.6, thickness=0.16, names=("Upper", "Fore", "Hand")):
    """An arm hanging from the shoulder: upper arm, forearm (a little thinner) and a round hand."""
    upper, fore, hand = names
    elbow = -length * 0.5
    return [capsule_between(upper, upper_color, 0.04, elbow - 0.03, thickness),
            capsule_between(fore, fore_color, elbow + 0.05, -length + 0.06, thickness * 0.86),
            mesh(hand, "Sphere", hand_color, position=(0, -length, 0.01), scale=(0.13, 0.14, 0.13))]


def leg(trouser_color, boot_color, length=0.92, thickness=0.21):
    """A leg hanging from the hip: thigh, shin and a boot whose toe points forward; its sole is
    at -length."""
    knee = -length * 0.48
    return [capsule_between("Thigh", trouser_color, 0.04, knee - 0.04, thickness),
            capsule_between("Leg", trouser_color, knee + 0.06, -length + 0.14, thickness * 0.88),
            mesh("Boot", "RoundedBox", boot_color, position=(0, -length + 0.07, 0.05),
                 scale=(thickness * 1.02, 0.14, thickness * 1.6))]


def face(radius, skin, brow_color, eye_color=PUPIL, mouth_color=MOUTH, brow_tilt=0, smile=True):
    """The features of a round head of `radius` centred on the origin, each set into its surface:
    eyes with pupils, brows (`brow_tilt` degrees, positive for a frown), a nose and a mouth. The
    smallest features are flat boxes: a few pixels across on a phone, they cost a few triangles
    where a sphere would cost hundreds."""
    r = radius

    def on_surface(x, y, depth):
        # How far forward the head's surface is at (x, y), less `depth`.
        return max(r * r - x * x - y * y, 0) ** 0.5 - depth

    eye_x, eye_y = 0.4 * r, 0.1 * r
    parts = []
    for side, tag in ((-1, "L"), (1, "R")):
        x = side * eye_x
        parts += [
            mesh("Eye" + tag, "Sphere", EYE_WHITE, position=(x, eye_y, on_surface(x, eye_y, 0.2 * r)),
                 scale=(0.44 * r, 0.5 * r, 0.3 * r)),
            mesh("Pupil" + tag, "Box", eye_color, position=(x, eye_y - 0.03 * r, on_surface(x, eye_y, 0.02 * r)),
                 scale=(0.24 * r, 0.3 * r, 0.12 * r)),
            mesh("Brow" + tag, "Box", brow_color,
                 position=(x, eye_y + 0.38 * r, on_surface(x, eye_y + 0.38 * r, 0.03 * r)),
                 rotation=(0, 0, side * brow_tilt), scale=(0.48 * r, 0.13 * r, 0.14 * r)),
        ]
    mouth_y = -0.42 * r
    parts += [mesh("Nose", "Sphere", skin, position=(0, -0.08 * r, on_surface(0, -0.08 * r, 0.06 * r)),
                   scale=(0.2 * r, 0.24 * r, 0.2 * r)),
              mesh("Mouth", "Box", mouth_color, position=(0, mouth_y, on_surface(0, mouth_y, 0.05 * r)),
                   rotation=(-25, 0, 0), scale=(0.52 * r if smile else 0.36 * r, 0.12 * r, 0.12 * r))]
    for side, tag in ((-1, "L"), (1, "R")):
        parts.append(mesh("Ear" + tag, "Sphere", skin, position=(side * 0.96 * r, 0, 0),
                          scale=(0.22 * r, 0.4 * r, 0.3 * r)))
    return parts


def head(name, radius, skin, brow_color, **face_options):
    """A head object at its own origin: the skull and its face, so a helmet or hat can be set on it."""
    return [mesh(name, "Sphere", skin, scale=(2 * radius, 2 * radius * 1.04, 2 * radius))] + \
        face(radius, skin, brow_color, **face_options)
