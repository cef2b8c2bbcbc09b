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

# Rounded corners, drop shadows and the shadow under white text, in canvas units.
RADIUS = 26
SHADOW = 14
TEXT_SHADOW = "#00000090"


def shape(color, radius=0, shadow=0, icon=None, raycast=False, **fields):
    """An Image component: rounded and shadowed when asked, or one of the UI's own icons."""
    c = comp("Image", color=color, raycast_target=raycast, **fields)
    if radius:
        c["corner_radius"] = radius
    if shadow:
        c["shadow"] = shadow
    if icon:
        c["icon"] = icon
    return c


def loading_bar(anchor=(0.5, 0.2)):
    """The loading screens' bar: a rounded accent bar filling from the left inside its frame. The
    bar is named "Bar", for the loading component's LoadingBar."""
    return [ui("BarFrame", [rect(anchor, anchor, (0, 0), (1200, 60)), shape("#3a4052", radius=30, shadow=10)]),
            ui("Bar", [rect(anchor, anchor, (0, 0), (1180, 44)),
                       shape(ACCENT, radius=22, fill_method="Horizontal", fill_amount=0)])]


def image(name, position, size, color, anchor=(0.5, 0.5), children=(), raycast=False, radius=0, shadow=0, **props):
    return ui(name, [rect(anchor, anchor, position, size), shape(color, radius, shadow, raycast=raycast)],
              children, **props)


def icon(name, kind, position, size, color=TEXT, anchor=(0.5, 0.5), **props):
    """One of the UI's own icons (Play, Pause, Back, Lock, Coin, Sound, Music, Star, Settings, Heart,
    Target), fitted to a square of `size` canvas units."""
    return ui(name, [rect(anchor, anchor, position, (size, size)), shape(color, icon=kind)], **props)


def backdrop(name="Backdrop", color=BACKDROP):
    """A full-screen image that also stops presses from reaching anything below it."""
    return ui(name, [full_screen(), comp("Image", color=color, raycast_target=True)])


def label(name, text, position, size, font_size=48, color=TEXT, alignment="MiddleCenter", anchor=(0.5, 0.5),
          **props):
    return ui(name, [rect(anchor, anchor, position, size),
                     comp("Text", text=text, font_size=font_size, color=color, alignment=alignment,
                          raycast_target=False, shadow_color=TEXT_SHADOW)], **props)


def binding(target, component, method, **argument):
    b = {"target": ref(target), "component": component, "method": method}
    b.update(argument)
    return b


def set_active(target, active):
    return binding(target, "GameObject", "SetActive", argument="Bool", bool_value=active)


def button(name, text, position, size, bindings, color=PRIMARY, font_size=48, anchor=(0.5, 0.5),
           extra_components=(), children=(), icon_kind=None, **props):
    """A raised button: rounded, over a soft shadow, with a centred caption; an icon goes before
    the caption, or alone in the middle of a button without one."""
    w, h = size
    parts = []
    if icon_kind and not text:
        parts.append(icon("Icon", icon_kind, (0, 0), min(w, h) * 0.55))
    elif icon_kind:
        s = min(h * 0.5, font_size * 1.1)
        parts.append(icon("Icon", icon_kind, (-w / 2 + h * 0.2 + s / 2 + 10, 0), s))
    if text:
        shift = (h * 0.2 + min(h * 0.5, font_size * 1.1)) / 2 if icon_kind else 0
        parts.append(label("Label", text, (shift, 3), (w - 20 - 2 * shift, h - 10), font_size=font_size))
    return ui(name, [rect(anchor, anchor, position, size),
                     shape(color, radius=min(RADIUS, h * 0.3), shadow=SHADOW, raycast=True),
                     comp("Button", on_click=list(bindings))] + list(extra_components),
              parts + list(children), **props)


def back_shortcut():
    """Escape, Backspace and the pad's B button press the back or close button they sit on."""
    return comp("ButtonShortcut", **BACK_KEYS)


def mode_loading_panel(path):
    """The loading screen of a scene opened from the main menu's extra modes, at `path`: hidden
    until the scene is left, then the menus' loading bar under a "Loading..." caption."""
    return ui("LoadingPanel", [full_screen(), comp("Image", color=BACKDROP, raycast_target=True),
                               comp("LoadingIngame", LoadingBar=ref(path + "/Bar"))], [
        label("Text", "Loading...", (0, -180), (800, 70), font_size=48, color=MUTED),
    ] + loading_bar(), active=False)


def back_to_menu(loading):
    """Such a scene's Back button at the top left (Esc, Backspace and the pad's B press it): it
    shows the scene's loading panel at `loading`, which loads the main menu."""
    return button("BackButton", "Back", (150, -80), (220, 100),
                  [set_active(loading, True), binding(loading, "LoadingIngame", "LoadScene", argument="Text",
                                                      text_value="MainMenu")],
                  color=NEUTRAL, font_size=44, anchor=(0, 1), extra_components=[back_shortcut()])


def padlock(name, position, scale=1.0, color="#8b93a7"):
    """The UI's padlock icon."""
    return icon(name, "Lock", position, 90 * scale, color)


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
