"""The building blocks of scene data shared by the content generators: objects, components,
references by path, meshes and UI rectangles (canvas units of the 1920x1080 reference screen).

    import scene_data            # with tools/ on sys.path
    from scene_data import obj, comp, ref
"""

import json
import os

UI = 5  # the layer of UI objects


def write_json(root, relative, document):
    """Writes one generated file under a content folder, as every generator lays them out."""
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def ref(path):
    return {"ref": path}


def obj(name, components=(), children=(), **props):
    o = {"name": name}
    o.update(props)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def mesh(name, kind, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, surface=None, **props):
    """A mesh object; `surface` names the shader's pattern over the colour (Grass, Brick, Metal…)."""
    p = {"position": list(position), "scale": list(scale)}
    if rotation:
        p["rotation"] = list(rotation)
    p.update(props)
    renderer = comp("MeshRenderer", mesh=kind, color=color, **({"surface": surface} if surface else {}))
    return obj(name, [renderer], **p)


def with_surface(objects, surface):
    """Sets the surface pattern of every mesh in `objects` and below them (a whole model in metal)."""
    for o in objects:
        for c in o.get("components", ()):
            if c.get("type") == "MeshRenderer":
                c["surface"] = surface
        with_surface(o.get("children", ()), surface)
    return objects


def level_sky():
    """The levels' RenderSettings: a sky from a pale horizon to a deeper blue, a cool fill from
    above and a warm bounce from the ground, and fog that lifts the far country into the horizon."""
    return obj("RenderSettings", [comp("RenderSettings", ambient_light="#7a8aa6", ground_light="#7a6a56", sky=True,
                                       sky_top="#3f7fd6", sky_horizon="#cfe4f5", fog_start=60, fog_end=450)])


def rect(anchor_min=(0.5, 0.5), anchor_max=None, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    """A rect transform; without anchor_max both anchors are anchor_min."""
    return comp("RectTransform", anchor_min=list(anchor_min), anchor_max=list(anchor_max or anchor_min),
                anchored_position=list(position), size_delta=list(size), pivot=list(pivot))


def full_screen():
    return rect((0, 0), (1, 1))


def ui(name, components=(), children=(), **props):
    props.setdefault("layer", UI)
    return obj(name, components, children, **props)
