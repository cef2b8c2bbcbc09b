"""The scenery's props: trees, pines, rocks, crates, barrels and fences. A level file places a
prop as one mesh with its size; where the prop's name is one of the kinds below, the generator
gives it that kind's model instead, built in the unit box the prop's scale stretches (the
bottom of the box is at y = -0.5 for a box or sphere, at -1 for a cylinder, as the mesh it
replaces), so the prop keeps its size and place. A fence is the exception: stretching its posts
with the prop would make them planks, so it is built for the prop's scale (FENCE).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh  # noqa: E402

BARK = "#6b4a2b"


def _shade(color, factor):
    """`color` ("#rrggbb") lightened (factor > 1) or darkened (factor < 1)."""
    digits = color.lstrip("#")
    channels = [min(255, int(int(digits[i:i + 2], 16) * factor)) for i in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(channels) + digits[6:8]


def tree(color):
    """A broadleaf tree in a cone's unit box (1 across, 1 tall, centred): a trunk and three round
    clumps of leaves."""
    return [mesh("Trunk", "Cylinder", BARK, position=(0, -0.32, 0), scale=(0.12, 0.18, 0.12)),
            mesh("Crown", "Sphere", color, position=(0, 0.05, 0), scale=(0.95, 0.6, 0.95)),
            mesh("CrownTop", "Sphere", _shade(color, 1.15), position=(0.05, 0.3, -0.05), scale=(0.6, 0.4, 0.6)),
            mesh("CrownSide", "Sphere", _shade(color, 0.9), position=(-0.25, -0.05, 0.15), scale=(0.5, 0.36, 0.5))]


def pine(color):
    """A pine in a cone's unit box: a trunk and three stacked tiers of needles."""
    tiers = [mesh("Tier%d" % i, "Cone", _shade(color, 1 + 0.08 * i), position=(0, y, 0), scale=(s, 0.42, s))
             for i, (y, s) in enumerate(((-0.12, 1.0), (0.1, 0.78), (0.3, 0.55)))]
    return [mesh("Trunk", "Cylinder", BARK, position=(0, -0.4, 0), scale=(0.12, 0.1, 0.12))] + tiers


def rock(color):
    """A rock in a sphere's unit box: a rounded lump with a smaller one leaning on it."""
    return [mesh("Stone", "Sphere", color, position=(0, -0.05, 0), rotation=(8, 20, -6), scale=(1.0, 0.86, 0.92)),
            mesh("Chip", "Sphere", _shade(color, 0.88), position=(0.3, -0.22, 0.22), rotation=(0, 40, 15),
                 scale=(0.45, 0.4, 0.42)),
            mesh("Cap", "Sphere", _shade(color, 1.08), position=(-0.15, 0.18, -0.08), rotation=(6, 35, 4),
                 scale=(0.55, 0.42, 0.5))]


def crate(color):
    """A wooden crate in a box's unit box: the box, framed edges and a cross brace on two sides."""
    frame = _shade(color, 0.75)
    parts = [mesh("Box", "RoundedBox", color, scale=(0.96, 0.96, 0.96))]
    for i, (x, z) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
        parts.append(mesh("Post%d" % i, "Box", frame, position=(0.44 * x, 0, 0.44 * z), scale=(0.13, 1.0, 0.13)))
    for i, z in enumerate((-0.49, 0.49)):
        parts.append(mesh("Brace%d" % i, "Box", frame, position=(0, 0, z), rotation=(0, 0, 45), scale=(0.11, 1.2, 0.04)))
    return parts


def barrel(color):
    """A steel drum in a cylinder's unit box (1 across, 2 tall): the drum with two rolled hoops
    and a lid."""
    return [mesh("Drum", "RoundedCylinder", color, scale=(0.96, 1.0, 0.96)),
            mesh("HoopLow", "RoundedCylinder", _shade(color, 0.8), position=(0, -0.45, 0), scale=(1.0, 0.06, 1.0)),
            mesh("HoopHigh", "RoundedCylinder", _shade(color, 0.8), position=(0, 0.45, 0), scale=(1.0, 0.06, 1.0)),
            mesh("Lid", "Cylinder", _shade(color, 1.15), position=(0, 1.0, 0), scale=(0.8, 0.01, 0.8))]


def fence(color, length, height=1.0, post_every=2.0):
    """A wooden fence `length` long along x, its foot on the ground at the origin: posts and two
    rails. Built in world units, not in a prop's unit box."""
    posts = max(2, int(math.ceil(length / post_every)) + 1)
    parts = [mesh("Post%d" % i, "RoundedBox", _shade(color, 0.85),
                  position=(-length / 2 + length * i / (posts - 1), height / 2, 0), scale=(0.14, height, 0.14))
             for i in range(posts)]
    parts += [mesh("Rail%d" % i, "RoundedBox", color, position=(0, y * height, 0), scale=(length, 0.1, 0.06))
              for i, y in enumerate((0.4, 0.8))]
    return parts


def fence_prop(color, scale):
    """A fence filling a Box prop of `scale`: scale x long, scale y tall, across z. The model is a
    child of the scaled prop, so each part's place and size are divided by the scale: the posts
    and rails keep their own thickness however long or low the prop is."""
    if len(scale) != 3 or not all(isinstance(v, (int, float)) and math.isfinite(v) and v > 0 for v in scale):
        raise ValueError("fence: the prop's scale must be three positive numbers, got %r" % (scale,))
    length, height, depth = scale
    parts = fence(color, length, height)
    for part in parts:
        x, y, z = part["position"]
        part["position"] = [round(x / length, 6), round((y - height / 2) / height, 6), round(z / depth, 6)]
        part["scale"] = [round(v / s, 6) for v, s in zip(part["scale"], scale)]
    return parts


# A prop's name without its number, and the mesh the level file gives it: the model it gets.
MODELS = {("Tree", "Cone"): tree, ("Pine", "Cone"): pine, ("Rock", "Sphere"): rock, ("Boulder", "Sphere"): rock,
          ("CrateStack", "Box"): crate, ("Crate", "Box"): crate, ("Barrel", "Cylinder"): barrel,
          ("Barrels", "Cylinder"): barrel}


# The same for models built for the prop's scale rather than stretched by it.
FENCE = ("Fence", "Box")


def prop_model(name, mesh_kind, color, scale=(1, 1, 1)):
    """The model for a prop called `name` drawn as `mesh_kind` at `scale`, or None for a prop that
    stays one mesh."""
    kind = (name.rstrip("0123456789"), mesh_kind)
    if kind == FENCE:
        return fence_prop(color, scale)
    build = MODELS.get(kind)
    return build(color) if build else None
