"""Reads the level files, tools/levels/levels/levelN.json, and checks each against the format in
tools/levels/levels/README.md. Every fault is a LevelFileError naming the file and the key, so a
level author sees at once what to fix; nothing here builds scene objects.

    from level_files import load_levels
    levels = load_levels(folder)       # [(number, level dict with defaults filled in), ...]
"""
import json
import os
import re

FILE_PATTERN = re.compile(r"^level(\d+)\.json$")
HUD_ITEMS = ("HealthBar", "HealthIcon", "DestroyCounter", "CountLabel", "MissionBanner", "PauseButton")
MISSION_KINDS = ("destroy", "carry", "reach")
PLANES = ("Undefined", "XY", "XZ", "ZY")
# The game plays an opening cut scene at the tap on these levels only (and never on later ones).
LAST_LEVEL_WITH_OPENING = 5


class LevelFileError(Exception):
    pass


# ---- value checks ---------------------------------------------------------------------------------
# Each check takes (where, value) and returns the value as the generator uses it.

def _fail(where, message):
    raise LevelFileError("%s: %s" % (where, message))


def _number(where, v):
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        _fail(where, "must be a number, got %s" % json.dumps(v))
    return v


def _positive(where, v):
    if _number(where, v) <= 0:
        _fail(where, "must be above 0, got %s" % json.dumps(v))
    return v


def _int(where, v):
    if isinstance(v, bool) or not isinstance(v, int):
        _fail(where, "must be a whole number, got %s" % json.dumps(v))
    return v


def _bool(where, v):
    if not isinstance(v, bool):
        _fail(where, "must be true or false, got %s" % json.dumps(v))
    return v


def _text(where, v):
    if not isinstance(v, str):
        _fail(where, "must be text, got %s" % json.dumps(v))
    return v


def _name(where, v):
    if not isinstance(v, str) or not v or "/" in v:
        _fail(where, "must be a non-empty name without '/', got %s" % json.dumps(v))
    return v


def _color(where, v):
    if not isinstance(v, str) or not re.fullmatch(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})", v):
        _fail(where, "must be a colour like \"#6a9f4b\" (or with alpha, \"#6a9f4b80\"), got %s" % json.dumps(v))
    return v


def _vector(size, positive=False):
    def check(where, v):
        if not isinstance(v, list) or len(v) != size:
            _fail(where, "must be a list of %d numbers, got %s" % (size, json.dumps(v)))
        for i, x in enumerate(v):
            (_positive if positive else _number)("%s[%d]" % (where, i), x)
        return v
    return check


def _one_of(choices):
    def check(where, v):
        if v not in choices:
            _fail(where, "must be one of %s, got %s" % (", ".join(choices), json.dumps(v)))
        return v
    return check


def _list(item, at_least=0):
    def check(where, v):
        if not isinstance(v, list):
            _fail(where, "must be a list, got %s" % json.dumps(v))
        if len(v) < at_least:
            _fail(where, "needs at least %d element%s" % (at_least, "" if at_least == 1 else "s"))
        return [item("%s[%d]" % (where, i), x) for i, x in enumerate(v)]
    return check


def _raw_list(where, v):
    """Scene data written out as it is (components, children of an "object" entry)."""
    if not isinstance(v, list) or not all(isinstance(x, dict) for x in v):
        _fail(where, "must be a list of objects ({...})")
    return v


REQUIRED = object()

# The level manager's calls a trigger's scene event may make when the player enters it: the level
# is won at once, or its closing cut scene starts.
SCENE_EVENTS = ("GameWon", "LevelCompleteCutScene")


def _record(keys):
    """A JSON object with the given keys: {key: (check, default)}; REQUIRED has no default."""
    def check(where, v):
        if not isinstance(v, dict):
            _fail(where, "must be an object ({...}), got %s" % json.dumps(v))
        for key in v:
            if key not in keys:
                _fail(where, "unknown key \"%s\" (known keys: %s)" % (key, ", ".join(keys)))
        out = {}
        for key, (item, default) in keys.items():
            if key in v:
                out[key] = item("%s.%s" % (where, key), v[key])
            elif default is REQUIRED:
                _fail(where, "missing key \"%s\"" % key)
            elif default is not None:
                out[key] = default() if callable(default) else default
        return out
    return check


# ---- entries --------------------------------------------------------------------------------------

COMMON = {"kind": (_text, REQUIRED), "name": (_name, REQUIRED), "position": (_vector(3), lambda: [0, 0, 0]),
          "heading": (_number, 0), "active": (_bool, None)}

OSCILLATOR = {"StartMove": (_bool, True), "halfCycle": (_bool, False), "localSpace": (_bool, False),
              "orbitalPlane": (_one_of(PLANES), "Undefined"), "velocity": (_vector(3), lambda: [0, 0, 0]),
              "displacement": (_vector(3), lambda: [1, 1, 1]), "frequencyMultiplier": (_number, 1),
              "amplitudeMultiplier": (_number, 1)}

SURFACES = ("Plain", "Grass", "Road", "Concrete", "Brick", "Roof", "Metal", "Wood", "Sand", "Ash")

LOOK = {"mesh": (_text, REQUIRED), "color": (_color, REQUIRED), "scale": (_vector(3), lambda: [1, 1, 1]),
        "rotation": (_vector(3), None), "surface": (_one_of(SURFACES), None)}

ENTRY_KINDS = {
    "building": {"height": (_positive, REQUIRED), "color": (_color, REQUIRED)},
    "tank": {},
    "jet_route": {"speed": (_positive, REQUIRED),
                  "waypoints": (_list(_record({"position": (_vector(3), REQUIRED), "heading": (_number, 0)}),
                                      at_least=2), REQUIRED)},
    "gun": {"fire_rate": (_positive, 2)},
    "melee_enemy": {"patrol": (_bool, False), "speed": (_number, None), "reach": (_positive, None)},
    "nav_surface": {"size": (_vector(2, positive=True), REQUIRED)},
    "nav_obstacle": {"size": (_vector(3, positive=True), REQUIRED)},
    "patrol_spots": {"points": (_list(_vector(3), at_least=1), REQUIRED)},
    "trigger": {"size": (_vector(3, positive=True), lambda: [3, 3, 3]), "color": (_color, "#ffd23f"),
                "marker": (_bool, True),
                "IsActiveOhterObject": (_bool, False), "IsDeActiveOhterObject": (_bool, False),
                "Carry": (_bool, False), "handparent": (_bool, False), "SholderParent": (_bool, False),
                "CarryObj": (_name, None), "MissionCompletePoint": (_bool, False), "NextObj": (_name, None),
                "DeActive": (_list(_name), lambda: []),
                "scene_event": (_one_of(SCENE_EVENTS), None)},
    "carried": {"mesh": (_text, "Box"), "color": (_color, REQUIRED), "scale": (_vector(3), lambda: [0.5, 0.5, 0.5]),
                "rotation": (_vector(3), None)},
    "prop": LOOK,
    "boomerang": dict(LOOK, oscillator=(_record(OSCILLATOR), lambda: dict(
        (k, d() if callable(d) else d) for k, (_, d) in OSCILLATOR.items()))),
    "object_enable": {"Object": (_name, REQUIRED)},
    "object_disable": {"Object": (_name, REQUIRED)},
    "object": {"components": (_raw_list, lambda: []), "children": (_raw_list, lambda: []),
               "rotation": (_vector(3), None), "scale": (_vector(3), None)},
}
NAME_DEFAULTS = {"nav_surface": "NavSurface", "patrol_spots": "PatrolSpots"}
# Entries that name other entries of the same mission.
REFERENCE_KEYS = ("CarryObj", "NextObj", "DeActive", "Object")


def _entry(kinds):
    def check(where, v):
        if not isinstance(v, dict):
            _fail(where, "must be an object ({...}), got %s" % json.dumps(v))
        kind = v.get("kind")
        if kind not in kinds:
            _fail(where + ".kind", "must be one of %s, got %s" % (", ".join(kinds), json.dumps(kind)))
        where = "%s (%s \"%s\")" % (where, kind, v.get("name", NAME_DEFAULTS.get(kind, "?")))
        if kind in NAME_DEFAULTS and "name" not in v:
            v = dict(v, name=NAME_DEFAULTS[kind])
        return _record(dict(COMMON, **ENTRY_KINDS[kind]))(where, v)
    return check


# ---- the level file -------------------------------------------------------------------------------

CUT_SCENE = _record({"length": (_positive, REQUIRED),
                     "keys": (_list(_list(lambda w, x: x), at_least=2), REQUIRED)})


def _cut_scene(where, v):
    out = CUT_SCENE(where, v)
    for i, key in enumerate(out["keys"]):
        at = "%s.keys[%d]" % (where, i)
        if len(key) != 3:
            _fail(at, "must be [time, [camera x, y, z], [looked-at x, y, z]]")
        _number(at + "[0]", key[0])
        _vector(3)(at + "[1]", key[1])
        _vector(3)(at + "[2]", key[2])
    return out


GROUND = {"same_as": (_int, None), "color": (_color, None), "size": (_vector(2, positive=True), None),
          "offset": (_vector(2), lambda: [0, 0]),
          "surface": (_one_of(SURFACES), lambda: "Grass"), "props": (_list(_entry(("prop", "boomerang"))), lambda: [])}

LEVEL = {
    "about": (_text, None),
    "mission": (_record({"kind": (_one_of(MISSION_KINDS), REQUIRED), "text": (_text, REQUIRED),
                         "count": (_number, 4), "components": (_raw_list, lambda: [])}), REQUIRED),
    "camera": (_number, REQUIRED),
    "start": (_record({"position": (_vector(3), REQUIRED), "heading": (_number, None)}), REQUIRED),
    "hud": (_record({"off": (_list(_one_of(HUD_ITEMS)), lambda: []), "on": (_list(_one_of(HUD_ITEMS)), lambda: [])}),
            lambda: {"off": [], "on": []}),
    "player": (_record({"jump": (_number, 1.2), "hit_points": (_int, 500)}),
               lambda: {"jump": 1.2, "hit_points": 500}),
    "second_punch": (_bool, False),
    "cut_scenes": (_record({"opening": (_cut_scene, None), "closing": (_cut_scene, None)}), lambda: {}),
    "ground": (_record(GROUND), REQUIRED),
    "objects": (_list(_entry(tuple(ENTRY_KINDS))), REQUIRED),
}


def check_level(number, where, data):
    level = _record(LEVEL)(where, data)
    level["number"] = number
    level["file"] = where
    if level["start"].get("heading") is None:
        level["start"]["heading"] = level["camera"]
    ground = level["ground"]
    if "same_as" in ground:
        if set(data["ground"]) != {"same_as"}:
            _fail(where + ".ground", "\"same_as\" shares another level's ground: give no other ground keys")
    else:
        for key in ("color", "size"):
            if key not in ground:
                _fail(where + ".ground", "missing key \"%s\" (or \"same_as\": a level number)" % key)
    if "opening" in level["cut_scenes"] and number > LAST_LEVEL_WITH_OPENING:
        _fail(where + ".cut_scenes.opening", "only levels 1 to %d play an opening cut scene" % LAST_LEVEL_WITH_OPENING)
    if level["cut_scenes"] and "opening" not in level["cut_scenes"] and number <= LAST_LEVEL_WITH_OPENING:
        _fail(where + ".cut_scenes", "levels 1 to %d play their opening at the tap: give an \"opening\" too, "
                                     "or no cut scenes" % LAST_LEVEL_WITH_OPENING)
    _check_names(where, level)
    return level


def _check_names(where, level):
    seen = {}
    for i, entry in enumerate(level["objects"]):
        if entry["name"] in seen:
            _fail("%s.objects[%d]" % (where, i), "the name \"%s\" is already used by objects[%d]"
                  % (entry["name"], seen[entry["name"]]))
        seen[entry["name"]] = i
    for i, entry in enumerate(level["objects"]):
        for key in REFERENCE_KEYS:
            names = entry.get(key)
            for name in names if isinstance(names, list) else [names] if names else []:
                if name not in seen:
                    _fail("%s.objects[%d].%s" % (where, i, key), "no entry named \"%s\" in this level's objects" % name)
        if entry["kind"] == "trigger" and entry["Carry"] and not entry.get("CarryObj"):
            _fail("%s.objects[%d].Carry" % (where, i), "a carrying step point needs \"CarryObj\"")
        if entry["kind"] == "trigger" and entry.get("scene_event") and (
                entry["IsActiveOhterObject"] or entry["MissionCompletePoint"]):
            _fail("%s.objects[%d].scene_event" % (where, i),
                  "a scene event volume is neither a step point nor a mission-complete point")
        if entry["kind"] == "trigger" and entry["IsActiveOhterObject"] and not entry.get("NextObj"):
            _fail("%s.objects[%d].IsActiveOhterObject" % (where, i), "a step point needs \"NextObj\" to activate")
    props = {}
    for i, prop in enumerate(level["ground"]["props"]):
        if prop["name"] in props:
            _fail("%s.ground.props[%d]" % (where, i), "the name \"%s\" is already used by props[%d]"
                  % (prop["name"], props[prop["name"]]))
        props[prop["name"]] = i


def load_levels(folder):
    """Every levelN.json in `folder`, in number order, checked. Numbers run from 1 without a gap."""
    if not os.path.isdir(folder):
        raise LevelFileError("%s: no such folder of level files" % folder)
    found = {}
    for file_name in os.listdir(folder):
        m = FILE_PATTERN.match(file_name)
        if m:
            number = int(m.group(1))
            if number in found or m.group(1) != str(number):
                raise LevelFileError("%s: level %d is already described by %s (write level%d.json once)"
                                     % (file_name, number, found.get(number, "another file"), number))
            found[number] = file_name
    if not found:
        raise LevelFileError("%s: no level files (level1.json, level2.json, ...)" % folder)
    for number in range(1, max(found) + 1):
        if number not in found:
            raise LevelFileError("level%d.json: missing in %s (levels run from 1 without a gap; level%d.json exists)"
                                 % (number, folder, max(found)))
    levels = []
    for number in sorted(found):
        file_name = found[number]
        try:
            with open(os.path.join(folder, file_name)) as f:
                data = json.load(f)
        except json.JSONDecodeError as e:
            raise LevelFileError("%s: not valid JSON: %s" % (file_name, e))
        levels.append(check_level(number, file_name, data))
    _check_grounds(levels)
    return levels


def ground_rectangle(level):
    """(min x, min z, max x, max z) of a level's own ground in the world, allowing for any heading."""
    import math
    ground = level["ground"]
    h = math.radians(level["start"]["heading"])
    ox, oz = ground["offset"]
    sx, _, sz = level["start"]["position"]
    cx = sx + ox * math.cos(h) + oz * math.sin(h)
    cz = sz - ox * math.sin(h) + oz * math.cos(h)
    half_x = (abs(ground["size"][0] * math.cos(h)) + abs(ground["size"][1] * math.sin(h))) / 2
    half_z = (abs(ground["size"][0] * math.sin(h)) + abs(ground["size"][1] * math.cos(h))) / 2
    return (cx - half_x, cz - half_z, cx + half_x, cz + half_z)


def _check_grounds(levels):
    """Every level's ground and props stand in the scene together: own grounds must not overlap,
    and a level sharing another's ground must start on it."""
    by_number = {level["number"]: level for level in levels}
    own = [level for level in levels if "same_as" not in level["ground"]]
    for i, a in enumerate(own):
        ra = ground_rectangle(a)
        for b in own[:i]:
            rb = ground_rectangle(b)
            if ra[0] < rb[2] and rb[0] < ra[2] and ra[1] < rb[3] and rb[1] < ra[3]:
                raise LevelFileError("%s.ground: overlaps the ground of %s; start the level elsewhere "
                                     "(start.position) or share it with \"same_as\": %d"
                                     % (a["file"], b["file"], b["number"]))
    for level in levels:
        other = level["ground"].get("same_as")
        if other is None:
            continue
        where = level["file"] + ".ground.same_as"
        if other not in by_number or "same_as" in by_number[other]["ground"]:
            raise LevelFileError("%s: level %d has no ground of its own to share" % (where, other))
        x0, z0, x1, z1 = ground_rectangle(by_number[other])
        x, _, z = level["start"]["position"]
        if not (x0 <= x <= x1 and z0 <= z <= z1):
            raise LevelFileError("%s: the start %s is not on level %d's ground" % (where, [x, z], other))
