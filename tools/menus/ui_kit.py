"""Small builders for menu scene data: objects, components, rectangles, labels and buttons in the
canvas units of the 1920x1080 reference screen (y up, centre anchors unless a helper says so).

Every builder that names other objects takes the path of the object it builds, so the references
it writes can be checked against the finished tree (check_refs).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import UI, comp, full_screen, obj, rect, ref, ui  # noqa: E402,F401  (the menu builders use them too)

# The menu's colours: a dark night-blue backdrop, cards a step lighter, one accent per kind of action.
BACKDROP = "#141a2b"
CARD = "#1f2840"
CARD_EDGE = "#2c3858"
TEXT = "#ffffff"
MUTED = "#aab4c8"
ACCENT = "#f5a623"
GOLD = "#ffd23f"
PLAY = "#27ae60"
PRIMARY = "#2d6cdf"
STORE = "#8e44ad"
DANGER = "#c0392b"
NEUTRAL = "#4a5368"
LOCKED = "#343c52"

BACK_KEYS = {"keys": ["Escape", "Backspace"], "gamepad_buttons": ["buttonEast"]}


def image(name, position, size, color, anchor=(0.5, 0.5), children=(), raycast=False, **props):
    return ui(name, [rect(anchor, anchor, position, size), comp("Image", color=color, raycast_target=raycast)],
              children, **props)


def backdrop(name="Backdrop", color=BACKDROP):
    """A full-screen image that also stops presses from reaching anything below it."""
    return ui(name, [full_screen(), comp("Image", color=color, raycast_target=True)])


def label(name, text, position, size, font_size=48, color=TEXT, alignment="MiddleCenter", anchor=(0.5, 0.5),
          **props):
    return ui(name, [rect(anchor, anchor, position, size),
                     comp("Text", text=text, font_size=font_size, color=color, alignment=alignment,
                          raycast_target=False)], **props)


def binding(target, component, method, **argument):
    b = {"target": ref(target), "component": component, "method": method}
    b.update(argument)
    return b


def set_active(target, active):
    return binding(target, "GameObject", "SetActive", argument="Bool", bool_value=active)


def button(name, text, position, size, bindings, color=PRIMARY, font_size=48, anchor=(0.5, 0.5),
           extra_components=(), children=(), **props):
    """A raised button: its colour, a darker lip along the bottom edge and a centred caption."""
    w, h = size
    lip = image("Lip", (0, -h / 2 + 5), (w, 10), "#00000040")
    caption = label("Label", text, (0, 3), (w - 20, h - 10), font_size=font_size)
    return ui(name, [rect(anchor, anchor, position, size), comp("Image", color=color),
                     comp("Button", on_click=list(bindings))] + list(extra_components),
              [lip, caption] + list(children), **props)


def back_shortcut():
    """Escape, Backspace and the pad's B button press the back or close button they sit on."""
    return comp("ButtonShortcut", **BACK_KEYS)


def padlock(name, position, scale=1.0, color="#8b93a7"):
    """A padlock drawn from rectangles: a body and a shackle of three bars."""
    s = scale
    return ui(name, [rect((0.5, 0.5), (0.5, 0.5), position, (70 * s, 90 * s))], [
        image("ShackleL", (-20 * s, 18 * s), (10 * s, 40 * s), color),
        image("ShackleR", (20 * s, 18 * s), (10 * s, 40 * s), color),
        image("ShackleTop", (0, 36 * s), (50 * s, 10 * s), color),
        image("Body", (0, -14 * s), (70 * s, 52 * s), color),
        image("Keyhole", (0, -12 * s), (10 * s, 22 * s), "#1b2030"),
    ])


def walk(objects, visit, prefix=""):
    for o in objects:
        path = prefix + o["name"]
        visit(path, o)
        walk(o.get("children", ()), visit, path + "/")


def check_refs(scene):
    """Every {"ref": path} in the scene names an object of the scene (the first sibling of a name)."""
    paths = set()
    walk(scene["objects"], lambda path, o: paths.add(path))
    missing = []

    def scan(value, where):
        if isinstance(value, dict):
            if set(value) == {"ref"} and isinstance(value["ref"], str):
                if value["ref"] not in paths:
                    missing.append("%s -> %s" % (where, value["ref"]))
                return
            for k, v in value.items():
                scan(v, where)
        elif isinstance(value, list):
            for v in value:
                scan(v, where)

    walk(scene["objects"], lambda path, o: scan(o.get("components", []), path))
    if missing:
        raise SystemExit("references to objects that do not exist:\n  " + "\n  ".join(missing))
