"""The jets' look: a rounded fuselage with a nose cone and a canopy, swept wings, a tail fin and
tailplanes, and an engine nozzle. +z is the nose, +y up; the jet is centred on its origin."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import mesh, obj  # noqa: E402

BODY = "#9aa5b1"
WING = "#7b8794"
CANOPY = "#1f3a5f"
NOZZLE = "#3a3f45"


def _swept(name, color, x, y, z, span, chord, thickness, side):
    # A wedge laid flat: its full edge along the body, narrowing to the tip at the back, which
    # makes a swept delta. Turned about z, the wedge's height becomes the span, pointing to `side`.
    return mesh(name, "Wedge", color, position=(x, y, z), rotation=(0, 0, -90 * side),
                scale=(thickness, span, chord))


def jet_model(body=BODY, wing=WING):
    """A jet 4 wide and about 4.4 long from nose to nozzle."""
    return [mesh("Fuselage", "Capsule", body, rotation=(90, 0, 0), scale=(0.7, 1.8, 0.7)),
            mesh("Nose", "Cone", body, position=(0, 0, 2.05), rotation=(90, 0, 0), scale=(0.5, 0.6, 0.5)),
            mesh("Cockpit", "Sphere", CANOPY, position=(0, 0.3, 0.95), scale=(0.45, 0.4, 0.9)),
            mesh("Nozzle", "RoundedCylinder", NOZZLE, position=(0, 0, -1.85), rotation=(90, 0, 0), scale=(0.5, 0.12, 0.5)),
            obj("Wings", children=[_swept("WingL", wing, -1.1, -0.05, -0.1, 1.7, 1.6, 0.1, -1),
                                   _swept("WingR", wing, 1.1, -0.05, -0.1, 1.7, 1.6, 0.1, 1)]),
            obj("Tail", children=[mesh("Fin", "Wedge", wing, position=(0, 0.6, -1.35), scale=(0.1, 0.8, 0.8)),
                                  _swept("TailplaneL", wing, -0.55, 0, -1.45, 0.7, 0.6, 0.07, -1),
                                  _swept("TailplaneR", wing, 0.55, 0, -1.45, 0.7, 0.6, 0.07, 1)])]
