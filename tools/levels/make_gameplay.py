#!/usr/bin/env python3
"""Writes the level scene and its content: data/scenes/GamePlay.json (every level side by side,
each read from its file in tools/levels/levels/), the wreck, bullet and melee enemy templates, the
characters', enemies' and props' animation controllers and the characters' input actions. Run it
from the repository root after changing a level file or the layout:

    python3 tools/levels/make_gameplay.py [--data DIR] [--levels FOLDER]

"--data DIR" writes into another content folder (the content test compares such a copy with
data/); "--levels FOLDER" reads the level files from another folder. A bad level file stops it
with a message naming the file and the key.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import effects  # noqa: E402
import enemies  # noqa: E402
from characters import CHARACTERS, axe_visual, character_model  # noqa: E402
from models import aircraft, guns, tanks  # noqa: E402
from models import props as prop_models  # noqa: E402
from level_files import LevelFileError, load_levels  # noqa: E402
from scene_data import UI, comp, full_screen, level_sky, mesh, obj, rect, ref, ui, with_surface  # noqa: E402
# The UI's look is the menus' own: rounded corners and soft shadows (canvas units), and a dark
# shadow under text so it reads over the bright level.
from menus.ui_kit import (ACCENT, BACKDROP as CARD_COLOR, GOLD, MUTED, PLAY, RADIUS, SHADOW, TEXT_SHADOW,  # noqa: E402
                          loading_bar, shape)

ROOT = os.path.join(HERE, "..", "..", "data")

PLAYER_LAYER = 8
WEAPON_LAYER = 10
BULLET_LAYER = 13  # bullets never pair with each other (layers.json), so a crowd of them stays cheap
GROUND_MASK = 1 << 0
CAMERA_OBSTACLE_MASK = 0xffffffff & ~((1 << PLAYER_LAYER) | (1 << WEAPON_LAYER))

# One player object, thrown axe and aim marker per character the menu sells, so whichever the
# player bought is the one that plays.
CHARACTER_NUMBERS = [number for number, _ in CHARACTERS]


def turn(position, heading):
    """A position turned about the world origin by a heading in degrees (90 turns +z into +x)."""
    import math
    x, y, z = position
    h = math.radians(heading)
    return (round(x * math.cos(h) + z * math.sin(h), 4), y, round(-x * math.sin(h) + z * math.cos(h), 4))


def label(name, text, anchor, position, size, font_size=48, color="#ffffff", alignment="MiddleCenter", **props):
    return ui(name, [rect(anchor, anchor, position, size),
                     comp("Text", text=text, font_size=font_size, color=color, alignment=alignment, raycast_target=False,
                          shadow_color=TEXT_SHADOW)],
              **props)


def icon(name, kind, anchor, position, size, color="#ffffff", **props):
    """One of the UI's own icons (Heart, Target, Coin, Pause, ...) in a square of `size` canvas units."""
    return ui(name, [rect(anchor, anchor, position, (size, size)),
                     comp("Image", color=color, icon=kind, raycast_target=False)], **props)


def binding(target, component, method, **argument):
    b = {"target": ref(target), "component": component, "method": method}
    b.update(argument)
    return b


def button(name, text, anchor, position, size, bindings, color="#2d6cdf", icon_kind=None, radius=None, **props):
    """A rounded button over a soft shadow, with its caption or, without one, an icon."""
    face = (icon("Icon", icon_kind, (0.5, 0.5), (0, 0), min(size) * 0.5) if icon_kind and not text
            else label("Label", text, (0.5, 0.5), (0, 0), size, font_size=40))
    return ui(name, [rect(anchor, anchor, position, size),
                     comp("Image", color=color, corner_radius=min(RADIUS, min(size) * 0.3) if radius is None else radius,
                          shadow=SHADOW),
                     comp("Button", on_click=bindings)],
              [face], **props)


def slider(name, anchor, position, size, fill_color, max_value, value, children=()):
    path = "GameCanvas/HUD/" + name
    radius = size[1] / 2
    return ui(name, [rect(anchor, anchor, position, size),
                     comp("Image", color="#00000088", corner_radius=radius, shadow=6),
                     comp("Slider", interactable=False, min_value=0, max_value=max_value, value=value,
                          fill_rect=ref(path + "/Fill"))],
              [ui("Fill", [full_screen(), comp("Image", color=fill_color, raycast_target=False, corner_radius=radius)])]
              + list(children))


# ---- characters -----------------------------------------------------------------------------------

def character(number, second_punch_levels):
    name = "Player%d" % number
    base = "Players/" + name
    return obj(name, [
        comp("CharacterController", center=[0, 0.9, 0], height=1.8, radius=0.35, step_offset=0.3, slope_limit=45,
             skin_width=0.02),
        comp("MirevaleInputs"),
        comp("PlayerInput", actions="input/ThirdPersonActions.inputactions", default_scheme="KeyboardMouse",
             default_map="Player"),
        comp("ThirdPersonController",
             LandingAudioClip="audio/land.wav",
             FootstepAudioClips=["audio/footstep1.wav", "audio/footstep2.wav", "audio/footstep3.wav"],
             GroundLayers=GROUND_MASK,
             AttackCollider=[ref(base + "/AttackCollider")],
             CameraTarget=ref(base + "/CameraTarget"),
             AxeonBack=ref(base + "/Model/Hips/Torso/AxeBack"),
             AxeonHand=ref(base + "/Model/Hips/ArmR/AxeHand"),
             AxeReal=ref(thrown_axe_path(number)),
             SecondPunchLevels=list(second_punch_levels)),
        # Where a mission's step points put the object the character carries.
        comp("CarryPosition", HandPos=ref(base + "/Model/Hips/ArmL/CarryHand"),
             LeftShoulder=ref(base + "/Model/Hips/Torso/CarryShoulder")),
        comp("Animator", controller="animation/character.json"),
        comp("PlayerHealth")] + effects.landing_dust() + [
        # The on-screen controls are for a finger: keys, a mouse or a game controller hide them.
        comp("ShowByInputMode", touch=[ref(base + "/Controls")]),
    ], [
        character_model(number),
        obj("CameraTarget", position=[0, 1.45, 0]),
        obj("AttackCollider", active=False, tag="Punch", layer=WEAPON_LAYER, position=[0, 1.1, 0.7],
            components=[comp("Rigidbody", is_kinematic=True, use_gravity=False),
                        comp("BoxCollider", size=[0.8, 0.8, 0.8])]),
        # While the thrown axe is put away it waits here, at hand height, so every throw sets out
        # from the character (the player's own weapons never collide with the player: layers.json).
        obj("ThrowPoint", [comp("DockPoint", target=ref(thrown_axe_path(number)))], position=[0.3, 1.3, 0.9]),
        controls(name),
    ], active=False, tag="Player", layer=PLAYER_LAYER)


def thrown_axe_path(number):
    return "Weapons/Player%dAxe" % number


def thrown_axe(number):
    """The character's thrown axe. It is no child of the character: once thrown it flies in world
    space, and its outbound point stays put while the character walks or turns."""
    return obj("Player%dAxe" % number, active=False, tag="Punch", layer=WEAPON_LAYER,
               components=[comp("BoomerangWeapon", CatchSound="audio/catch.wav"),
                           comp("Rigidbody", is_kinematic=True, use_gravity=False),
                           comp("BoxCollider", size=[0.9, 0.3, 0.9])] + world_sound("throw", play_on_awake=True) +
                          effects.trail("#e6f2ffb0", 0.7, 0.25),
               children=[obj("Spin", children=axe_visual(scale=1.4))])


def aim_marker(number):
    """Where a throw now would go: a ring on the ground 10 units ahead of the character, shown while
    the character could throw. Bright yellow around a dark centre, so it reads against the grass."""
    def disc(name, color, across, thickness):
        return obj(name, [comp("MeshRenderer", mesh="Cylinder", color=color, cast_shadows=False)],
                   scale=[across, thickness / 2, across])
    return obj("Player%dAim" % number, [comp("ThrowAimMarker", Character=ref("Players/Player%d" % number),
                                             Marker=ref("AimMarkers/Player%dAim/Ring" % number),
                                             GroundLayers=GROUND_MASK)],
               [obj("Ring", active=False, children=[disc("Rim", "#ffd23f", 2.0, 0.02),
                                                    disc("Inside", "#34502a", 1.4, 0.03),
                                                    disc("Centre", "#ffd23f", 0.35, 0.04)])])


# ---- sound ----------------------------------------------------------------------------------------
# The mix, at full music and sound settings (the menu's sliders scale the two channels): the
# themes are synthesised at an RMS of -20 dBFS and play at full volume, so the music sits under
# the action; each effect's volume below puts its peak, heard from the camera, between -8 and
# -11 dBFS, so several at once stay clear of clipping. Gunfire, the most frequent, is the softest.
# World sounds are positional and keep their full level out to WORLD_SOUND_NEAR units, about the
# camera's distance to what the character is hitting, then fade with distance.
WORLD_SOUND_NEAR = 15
WORLD_SOUND_FAR = 120
EFFECT_VOLUME = {"hit": 0.4, "collapse": 0.45, "explosion": 0.45, "gunshot": 0.35, "bullet_hit": 0.45,
                 "throw": 0.5, "catch": 0.45, "pickup": 0.5}
# Level music by the kind of mission: knocking things down, or carrying and reaching.
THEME_OF_KIND = {"destroy": "audio/destroy_theme.wav", "carry": "audio/carry_theme.wav",
                 "reach": "audio/carry_theme.wav"}


def world_sound(name, play_on_awake=False):
    """A positional source for one of the effects above, following the sound volume the menu sets."""
    return [comp("AudioSource", clip="audio/%s.wav" % name, play_on_awake=play_on_awake, spatial_blend=1,
                 mix_gain=EFFECT_VOLUME[name], min_distance=WORLD_SOUND_NEAR, max_distance=WORLD_SOUND_FAR),
            sound_volume()]


def sound_burst(name, lifetime, particles=()):
    """A template that sounds (and shows its particles) once where it is spawned and then removes itself."""
    return obj(name.title().replace("_", ""), world_sound(name, play_on_awake=True) + list(particles) +
               [comp("SelfDestruct", selfdestruct_in=lifetime)])


# ---- targets --------------------------------------------------------------------------------------

# Sparks where the axe or a punch strikes a target.
AXE_SPARKS = effects.strike_sparks()

def building(name, position, height, color, mission):
    return obj(name, [AXE_SPARKS, comp("BuildingDestroy", _anim=ref("%s/%s" % (mission, name)),
                           _AudioSource=ref("%s/%s" % (mission, name)), DestroyedFx="templates/Collapse.json"),
                      comp("BoxCollider", size=[2.2, height, 2.2], center=[0, height / 2, 0]),
                      comp("Animator", controller="animation/building.json")] +
               world_sound("hit") + [
                      comp("HudNavigationElement", world_offset=[0, height + 0.5, 0])],
               [obj("Model", children=building_model(height, color))], position=list(position))


def building_model(height, color):
    return [mesh("Block", "Box", color, position=(0, height / 2, 0), scale=(2.2, height, 2.2), surface="Brick"),
            mesh("Roof", "Box", "#6e4b3a", position=(0, height + 0.15, 0), scale=(2.4, 0.3, 2.4), surface="Roof"),
            mesh("Window1", "Box", "#9fd3ff", position=(0.5, height * 0.7, -1.11), scale=(0.5, 0.6, 0.02)),
            mesh("Window2", "Box", "#9fd3ff", position=(-0.5, height * 0.7, -1.11), scale=(0.5, 0.6, 0.02))]


def tank(name, position, heading=0):
    return obj(name, [AXE_SPARKS, comp("BuildingDestroy", tank=True, _TankDestory="templates/TankWreck.json",
                           DestroyedFx="templates/Explosion.json"),
                      comp("BoxCollider", size=[2.4, 3.0, 3.4], center=[0, 1.5, 0]),
                      comp("HudNavigationElement", world_offset=[0, 3.2, 0])],
               tank_model(), position=list(position), rotation=[0, 180 + heading, 0])


def tank_model():
    return with_surface(tanks.tank_model(), "Metal")


def jet_route(name, waypoints, speed, mission):
    """A jet and its route: the waypoints sit beside the mover, since the mover moves itself."""
    path = mission + "/" + name
    mover = obj(name, [comp("Waypoints", waypoints=[ref(path + "Route/" + w["name"]) for w in waypoints],
                            Damageobj=ref(path + "/Jet"), speed=speed, WPradius=1)],
                [obj("Jet", [AXE_SPARKS, comp("BuildingDestroy", Jet=True, DestroyedFx="templates/Explosion.json"), comp("BoxCollider", size=[4.0, 1.6, 4.5]),
                             comp("HudNavigationElement", world_offset=[0, 1.5, 0])], jet_model())])
    return [mover, obj(name + "Route", children=waypoints)]


def jet_model():
    return with_surface(aircraft.jet_model(), "Metal")


def waypoint(name, position, heading):
    return obj(name, position=list(position), rotation=[0, heading, 0])


def gun(name, position, mission, fire_rate=2):
    path = mission + "/" + name
    return obj(name, [comp("Weapon", bullet="templates/Bullet.json", fireRate=fire_rate)],
               gun_model([comp("lookatplayer", _weapon=ref(path))]), position=list(position))


def gun_model(turret_components=()):
    return guns.gun_model(turret_components)


# ---- cut scenes -----------------------------------------------------------------------------------

def cut_scene(level, opening_keys, closing_keys, opening_length, closing_length, stand_ins=(), stand_in_keys=(),
              punch_source=False):
    """A level's cut scenes. The mission's own targets wake only when play begins, so the opening
    shows look-alike stand-ins where they stand; `stand_in_keys` (name, keys) moves some of them.
    A level without an opening or a closing (keys None) gets an empty part in its place. The
    cameras are the main camera while they run, so with melee enemies in the scene they carry the
    audio source an enemy's punch plays on (`punch_source`)."""
    path = "CutScenes/CutScene%d" % level

    def track(target, keys):
        return {"target": ref(target), "world": True,
                "position": [{"time": t, "value": list(p)} for t, p, _ in keys],
                "rotation": [{"time": t, "value": list(r)} for t, _, r in keys]}

    def part(name, keys, length, marker, start, extra=(), moved=()):
        if keys is None:
            return obj(name, active=(name != "LAstCutScene"))
        return obj(name, [comp("Timeline", length=length, end_object=ref("%s/%s/%s" % (path, name, marker)),
                               tracks=[track("%s/%s/Camera" % (path, name), keys)] +
                                      [track("%s/%s/StandIns/%s" % (path, name, n), k) for n, k in moved])],
                   [obj("Camera", [comp("Camera", field_of_view=55, clear_color="#87b5e0"), comp("AudioListener")] +
                        ([enemies.camera_punch_source()] if punch_source else []),
                        tag="MainCamera", position=list(keys[0][1]), rotation=list(keys[0][2])),
                    obj(marker, [comp("StartEnDGamePlay", Start=start, End=not start,
                                      inGameUiHandler=ref("InGameUiHandler"))], active=False)] + list(extra),
                   active=(name != "LAstCutScene"))

    return obj("CutScene%d" % level, children=[
        part("FirstCutScene", opening_keys, opening_length, "StartMarker", True,
             [obj("StandIns", children=list(stand_ins))] if stand_ins else (), stand_in_keys),
        obj("MidCutScene"),
        part("LAstCutScene", closing_keys, closing_length, "EndMarker", False),
    ], active=False)


# ---- the levels -----------------------------------------------------------------------------------
# Each level is one file, tools/levels/levels/levelN.json (its format: the README beside them).
# Positions in a level file are in the level's frame: its start point at the origin, facing +z the
# way its camera first looks; Frame.place puts the frame into the world.

LEVELS_FOLDER = os.path.join(HERE, "levels")


def hostiles(levels):
    """Every level's guns and melee enemies, by path."""
    return [ref("Missions/Mission%d/%s" % (level["number"], entry["name"]))
            for level in levels for entry in level["objects"] if entry["kind"] in ("gun", "melee_enemy")]


class Frame:
    def __init__(self, level):
        self.heading = level["start"]["heading"]
        self.origin = level["start"]["position"]
        self.mission = "Missions/Mission%d" % level["number"]
        self.file = level.get("file", "level%d.json" % level["number"])

    def place(self, position):
        x, y, z = turn(position, self.heading) if self.heading % 360 else \
            (round(position[0], 4), position[1], round(position[2], 4))
        ox, oy, oz = self.origin
        if (ox, oy, oz) == (0, 0, 0):
            return (x, y, z)
        return (round(ox + x, 4), oy + y, round(oz + z, 4))

    def turned(self, rotation, heading=0):
        """An entry's Euler rotation (or just its heading) turned with the frame."""
        rx, ry, rz = rotation or (0, 0, 0)
        return [rx, ry + heading + self.heading, rz]


def resolve(value, frame):
    """Raw scene data from a level file, with {"ref": "@Name"} pointing into the level's mission."""
    if isinstance(value, dict):
        if set(value) == {"ref"} and isinstance(value["ref"], str) and value["ref"].startswith("@"):
            return ref(frame.mission + "/" + value["ref"][1:])
        return {k: resolve(v, frame) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(v, frame) for v in value]
    return value


def look_of(entry, frame, components=()):
    """A prop-like entry (prop, boomerang, carried): one mesh with its colour, scale and rotation."""
    props = {"position": list(frame.place(entry["position"])), "scale": list(entry["scale"])}
    if entry.get("rotation") or entry["heading"] or frame.heading:
        props["rotation"] = frame.turned(entry.get("rotation"), entry["heading"])
    if entry.get("active") is not None:
        props["active"] = entry["active"]
    model = props_model(entry, frame)
    if model:
        return obj(entry["name"], list(components), model, **props)
    surface = {"surface": entry["surface"]} if entry.get("surface") else {}
    return obj(entry["name"], [comp("MeshRenderer", mesh=entry["mesh"], color=entry["color"], **surface)] +
               list(components), **props)


def props_model(entry, frame):
    """A prop's or a carried object's own model (trees, rocks, crates, barrels, fences), or None
    where it stays one mesh."""
    if entry["kind"] not in ("prop", "carried"):
        return None
    try:
        return prop_models.prop_model(entry["name"], entry["mesh"], entry["color"], entry["scale"])
    except ValueError as error:
        raise LevelFileError("%s: %s \"%s\": %s" % (frame.file, entry["kind"], entry["name"], error))


def color32(color):
    hex_digits = color.lstrip("#") + ("ff" if len(color) == 7 else "")
    return dict(zip("rgba", (int(hex_digits[i:i + 2], 16) for i in range(0, 8, 2))))


def trigger(entry, frame):
    """A mission trigger volume: a step point or a mission-complete point, with a flat disc on the
    ground so the player sees where to go and a navigation marker over it."""
    sx, sy, sz = entry["size"]
    target = lambda name: ref(frame.mission + "/" + name) if name else None  # noqa: E731
    fields = {k: entry[k] for k in ("IsActiveOhterObject", "IsDeActiveOhterObject", "Carry", "handparent",
                                    "SholderParent", "MissionCompletePoint")}
    fields.update(CarryObj=target(entry.get("CarryObj")), NextObj=target(entry.get("NextObj")),
                  DeActive=[target(n) for n in entry["DeActive"]])
    if entry.get("scene_event"):
        # A scene event: the player entering calls the level manager, as a script in the scene would.
        reacts = comp("TriggerEvents", tag="Player",
                      on_enter=[{"target": ref("GameManager"), "component": "GameManager", "method": entry["scene_event"]}])
    else:
        reacts = comp("CollisionDetection", **fields)
    components = [comp("BoxCollider", size=[sx, sy, sz], center=[0, sy / 2, 0], is_trigger=True),
                  comp("Rigidbody", is_kinematic=True, use_gravity=False),
                  reacts,
                  comp("DrawGizmos", GimozColor=color32(entry["color"]), Size=max(sx, sz) / 2),
                  comp("HudNavigationElement", world_offset=[0, sy + 0.5, 0])]
    children = [mesh("Marker", "Cylinder", entry["color"], position=(0, 0.03, 0), scale=(sx, 0.03, sz))] \
        if entry["marker"] else []
    props = {"position": list(frame.place(entry["position"])), "rotation": frame.turned(None, entry["heading"])}
    if entry.get("active") is not None:
        props["active"] = entry["active"]
    return obj(entry["name"], components, children, **props)


def mission_objects(entry, frame):
    """The scene objects of one entry of a level's "objects" list."""
    kind, name = entry["kind"], entry["name"]
    position = frame.place(entry["position"])
    if kind == "building":
        return [building(name, position, entry["height"], entry["color"], frame.mission)]
    if kind == "tank":
        return [tank(name, position, frame.heading + entry["heading"])]
    if kind == "jet_route":
        return jet_route(name, [waypoint("W%d" % i, frame.place(w["position"]), w["heading"] + frame.heading)
                                for i, w in enumerate(entry["waypoints"])], entry["speed"], frame.mission)
    if kind == "gun":
        return [gun(name, position, frame.mission, entry["fire_rate"])]
    if kind == "melee_enemy":
        return [enemies.melee_enemy(name, position, frame.heading + entry["heading"], patrol=entry["patrol"],
                                    speed=entry.get("speed"), reach=entry.get("reach"), active=entry.get("active"))]
    if kind == "nav_surface":
        return [enemies.nav_surface(entry["size"], position, name)]
    if kind == "nav_obstacle":
        return [enemies.nav_obstacle(name, position, entry["size"])]
    if kind == "patrol_spots":
        return [enemies.patrol_spots([frame.place(p) for p in entry["points"]], name, frame.mission)]
    if kind == "trigger":
        return [trigger(entry, frame)]
    if kind == "carried":  # the step point that hands it over plays its source
        return [look_of(entry, frame, world_sound("pickup"))]
    if kind in ("prop", "carried"):
        return [look_of(entry, frame)]
    if kind == "boomerang":
        return [look_of(entry, frame, [comp("Boomerang", **entry["oscillator"])])]
    if kind in ("object_enable", "object_disable"):
        component = "ObjectEnable" if kind == "object_enable" else "ObjectDisable"
        return [obj(name, [comp(component, Object=ref(frame.mission + "/" + entry["Object"]))],
                    position=list(position), active=entry.get("active", False))]
    props = {"position": list(position)}
    for key in ("rotation", "scale", "active"):
        if entry.get(key) is not None:
            props[key] = entry[key]
    return [obj(name, resolve(entry["components"], frame), resolve(entry["children"], frame), **props)]


def mission(level):
    frame = Frame(level)
    children = [o for entry in level["objects"] for o in mission_objects(entry, frame)]
    return obj("Mission%d" % level["number"], resolve(level["mission"]["components"], frame),
               children + [result_camera(level)], active=False)


def result_camera(level):
    """The camera the completion panel shows the level through once the closing cut scene has
    switched the level's cameras off: high behind the start and to its left, looking down over
    the middle of the level's ground. It wakes and sleeps with the mission; under every other
    camera, the renderer skips it while one of those fills the view. Untagged, so never the main
    camera."""
    frame = Frame(level)
    ground = level["ground"]
    offset, size = (ground["offset"], max(ground["size"])) if "same_as" not in ground else ([0, 0], 120)
    target = (offset[0], 0, offset[1])
    eye = (offset[0] - 0.32 * size, 0.42 * size, offset[1] - 0.4 * size)
    pitch, yaw, roll = look(eye, target)
    return obj("ResultCamera", [comp("Camera", field_of_view=55, clear_color="#87b5e0", depth=-10)],
               position=list(frame.place(eye)), rotation=[pitch, round(yaw + frame.heading, 3), roll])


def scenery(level):
    """A level's own ground and the props on it. They stand in Env, which every level switches on
    at the tap, so the cut scenes show them too; each level's ground lies apart from the others."""
    ground = level["ground"]
    if "same_as" in ground:
        return []
    frame = Frame(level)
    number = level["number"]
    props = {}
    centre = frame.place((ground["offset"][0], 0, ground["offset"][1]))
    if centre != (0, 0, 0):
        props["position"] = list(centre)
    if frame.heading % 360:
        props["rotation"] = [0, frame.heading, 0]
    # The plane mesh is 10 × 10 units, so it is scaled to a tenth of the ground's size: drawn
    # larger, the grounds of the levels would overlap and flicker into each other.
    plane = obj("Ground" if number == 1 else "Ground%d" % number,
                [comp("MeshRenderer", mesh="Plane", color=ground["color"], surface=ground["surface"]),
                 comp("BoxCollider", size=[10, 0.2, 10], center=[0, -0.1, 0])],
                scale=[ground["size"][0] / 10, 1, ground["size"][1] / 10], **props)
    return [plane] + [o for entry in ground["props"] for o in mission_objects(entry, frame)]


# Open country under and around every level's ground, a little lower so the grounds lie on it,
# reaching to the horizon; no collider: the levels' own grounds are what the player walks on.
BACKDROP = obj("Backdrop", [comp("MeshRenderer", mesh="Plane", color="#6b7f4f", surface="Grass")],
               position=[0, -0.05, 600], scale=[400, 1, 400])


# Where the result panels' backdrop camera looks over the levels around the origin from.
RESULT_VIEW = (-38, 46, -42)


def look(position, target):
    """Camera Euler angles (pitch down positive, heading) that look from `position` at `target`."""
    dx, dy, dz = (t - p for t, p in zip(target, position))
    return (round(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 3),
            round(math.degrees(math.atan2(dx, dz)), 3), 0)


def shots(keys, frame):
    """Cut-scene keys (time, camera position, point looked at) in a level's frame, put into the
    world; headings are unwound so that no blend turns the long way round."""
    out = []
    for t, position, target in keys:
        pitch, yaw, roll = look(position, target)
        if out:
            yaw += round((out[-1][2][1] - frame.heading - yaw) / 360) * 360
        out.append((t, frame.place(position), (pitch, yaw + frame.heading, roll)))
    return out


def stand_ins(level, length):
    """Look-alikes of a level's targets for its opening, since the mission's own objects wake only
    when play begins: (objects, moving keys). Jets fly their first leg, arriving where the real ones
    start as play begins."""
    frame = Frame(level)
    objects, keys = [], []
    for entry in level["objects"]:
        kind, name = entry["kind"], entry["name"]
        position = list(frame.place(entry["position"]))
        if kind == "building":
            objects.append(obj(name, children=building_model(entry["height"], entry["color"]), position=position))
        elif kind == "tank":
            objects.append(obj(name, children=tank_model(), position=position,
                               rotation=[0, 180 + frame.heading + entry["heading"], 0]))
        elif kind == "gun":
            objects.append(obj(name, children=gun_model(), position=position))
        elif kind == "melee_enemy":
            objects.append(obj(name, children=[enemies.brute_model()], position=position,
                               rotation=[0, frame.heading + entry["heading"], 0]))
        elif kind == "jet_route":
            first, second = (w["position"] for w in entry["waypoints"][:2])
            speed = entry["speed"]
            start = [f - (s - f) * speed * length / math.dist(first, second) for f, s in zip(first, second)]
            rotation = (0, entry["waypoints"][0]["heading"] + frame.heading, 0)
            objects.append(obj(name, children=jet_model(), position=list(frame.place(start)), rotation=list(rotation)))
            keys.append((name, [(0, frame.place(start), rotation), (length, frame.place(first), rotation)]))
    # Jets first, as they fly in; the standing look-alikes after them.
    moving = [o for o in objects if o["name"] in dict(keys)]
    return moving + [o for o in objects if o["name"] not in dict(keys)], keys


def cut_scenes(levels):
    punch_source = any(e["kind"] == "melee_enemy" for level in levels for e in level["objects"])
    parts = []
    for level in levels:
        scenes = level["cut_scenes"]
        if not scenes:
            continue
        frame = Frame(level)
        opening, closing = scenes.get("opening"), scenes.get("closing")
        objects, keys = stand_ins(level, opening["length"]) if opening else ([], [])
        parts.append(cut_scene(level["number"],
                               shots(opening["keys"], frame) if opening else None,
                               shots(closing["keys"], frame) if closing else None,
                               opening["length"] if opening else 0, closing["length"] if closing else 0,
                               objects, keys, punch_source))
    return obj("CutScenes", children=parts)


def cut_scene_record(level):
    if not level["cut_scenes"]:
        return {}
    path = "CutScenes/CutScene%d" % level["number"]
    return {"FirstCutScene": ref(path + "/FirstCutScene"), "MidCutScene": ref(path + "/MidCutScene"),
            "LAstCutScene": ref(path + "/LAstCutScene"), "CutScene": ref(path)}


def mission_record(level):
    hud = level["hud"]
    return {"_PlayersStats": {"JumpValue": level["player"]["jump"], "TotalDestoryCount": level["mission"]["count"],
                              "PlayerHealth": level["player"]["hit_points"]},
            "UiItemOff": [ref("GameCanvas/HUD/" + n) for n in hud["off"]],
            "UiItemON": [ref("GameCanvas/HUD/" + n) for n in hud["on"]]}


def start_point(level):
    props = {"position": list(level["start"]["position"])}
    if level["start"]["heading"]:
        props["rotation"] = [0, level["start"]["heading"], 0]
    return obj("Start%d" % level["number"], **props)


# ---- HUD and panels -------------------------------------------------------------------------------

def handler(method):
    return binding("InGameUiHandler", "InGameUiHandler", method)


def sound_volume():
    """Makes the audio source beside it follow the sound-effects volume the menu sets."""
    return comp("MusicOnOff", IsMusic=False)


def ads(method):
    """A call to the ad manager, which outlives the scene, through the scene's own relay."""
    return binding("AdsRelay", "Relay_AdsManager", method)


def canvas():
    # Anchored to the screen's top corners and its top middle, in three bands that never meet
    # on 16:9, 18:9 or 4:3: health and coins at the left, the targets left at the right, the
    # pause button at the top middle with the mission banner below it.
    hud = ui("HUD", [full_screen()], [
        slider("HealthBar", (0, 1), (290, -60), (380, 34), "#d64545", 500, 500),
        icon("HealthIcon", "Heart", (0, 1), (60, -60), 56, "#ff5a5a"),
        slider("DestroyCounter", (1, 1), (-290, -60), (380, 34), "#f5a623", 3, 3,
               children=[icon("TargetIcon", "Target", (1, 0.5), (38, 0), 56, "#f5a623")]),
        label("CountLabel", "3", (1, 1), (-290, -122), (200, 50), font_size=44),
        ui("Coins", [rect((0, 1), (0, 1), (160, -125), (260, 60)), comp("CoinCounter", Label=ref("GameCanvas/HUD/Coins/Amount"))], [
            icon("Icon", "Coin", (0, 0.5), (28, 0), 48, GOLD),
            label("Amount", "0", (0, 0.5), (160, 0), (200, 60), font_size=44, color=GOLD, alignment="MiddleLeft"),
        ]),
        ui("MissionBanner", [rect((0.5, 1), (0.5, 1), (0, -205), (860, 110)),
                             comp("Image", color="#000000aa", corner_radius=RADIUS, shadow=SHADOW),
                             comp("Animator", controller="animation/banner.json"),
                             comp("Button", on_click=[handler("toggleMissionInfo")])],
           [label("MissionText", "", (0.5, 0.5), (0, 0), (820, 100), font_size=40)], active=False),
        button("PauseButton", "", (0.5, 1), (0, -65), (100, 100), [handler("PausePressed")], color="#444a5a",
               icon_kind="Pause"),
    ])
    # Above the on-screen controls, whose look pad spans the right half of the screen: the pause
    # button and the banner take their touches first.
    return ui("GameCanvas", [comp("Canvas", sort_order=2), full_screen(),
                             comp("HudNavigation", player_transform=ref("Players/Player1"))],
              [hit_flash(), hud], active=False)


def hit_flash():
    """Red strips along the screen's edges, clear until the character is hit; two widths per
    edge, so the red is deepest at the very edge and softer inwards."""
    def strip(name, anchor_min, anchor_max, position, size):
        return ui(name, [rect(anchor_min, anchor_max, position, size),
                         comp("Image", color="#e0141400", raycast_target=False)])
    strips = []
    for width in (40, 100):
        half = width / 2
        strips += [strip("Top%d" % width, (0, 1), (1, 1), (0, -half), (0, width)),
                   strip("Bottom%d" % width, (0, 0), (1, 0), (0, half), (0, width)),
                   strip("Left%d" % width, (0, 0), (0, 1), (half, 0), (width, 0)),
                   strip("Right%d" % width, (1, 0), (1, 1), (-half, 0), (width, 0))]
    return ui("HitFlash", [full_screen(), comp("HitFlash", PeakAlpha=0.35, Fade=0.45)], strips)


def controls(player):
    """The on-screen controls of one character; they come and go with the character."""
    path = "Players/%s/Controls" % player

    def relay(method, **argument):
        return binding(path, "UICanvasControllerInput", method, **argument)

    def hold(name, text, anchor, position, size, method, color):
        return ui(name, [rect(anchor, anchor, position, size),
                         comp("Image", color=color, corner_radius=min(size) / 2, shadow=SHADOW),
                         comp("HoldButton", on_state_changed=[relay(method)])],
                  [label("Label", text, (0.5, 0.5), (0, 0), size, font_size=40)])

    return ui("Controls", [comp("Canvas", sort_order=1), full_screen(),
                           comp("UICanvasControllerInput", characterInputs=ref("Players/" + player))], [
        # The right half of the screen turns the camera; the buttons sit on top of it.
        ui("LookPad", [rect((0.5, 0), (1, 1)), comp("Image", color="#ffffff00"),
                       comp("TouchPad", sensitivity=12, on_value_changed=[relay("VirtualLookInput")])]),
        ui("Joystick", [rect((0, 0), (0, 0), (260, 340), (360, 360)), comp("Image", color="#ffffff22", corner_radius=180),
                        comp("Joystick", radius=150, handle=ref(path + "/Joystick/Knob"),
                             on_value_changed=[relay("VirtualMoveInput")])],
           [ui("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                        comp("Image", color="#ffffff66", raycast_target=False, corner_radius=75, shadow=10)])]),
        button("AttackButton", "Punch", (1, 0), (-170, 250), (200, 200), [relay("VirtualAttack")], color="#c0392b",
               radius=100),
        button("ThrowButton", "Axe", (1, 0), (-400, 210), (170, 170), [relay("VirtualThrow")], color="#8e44ad",
               radius=85),
        hold("JumpButton", "Jump", (1, 0), (-170, 480), (170, 170), "VirtualJumpInput", "#16a085"),
        hold("SprintButton", "Run", (1, 0), (-400, 410), (150, 150), "VirtualSprintInput", "#d35400"),
    ])


ROWS = (-105, -205, -305, -400)


def panel(name, title, buttons, color="#00000099", extra_components=(), title_x=0, title_width=1200):
    """A full-screen panel over the dimmed level. While one is up the play controls are covered, so the
    medium rectangle ad may show: it takes the top of the screen (down to 40 above the middle). The
    title and the buttons, in ROWS, sit between it and the banner's strip along the bottom. A title
    sharing its row with other things gets a `title_width` just wider than its text."""
    return ui(name, [full_screen(), comp("Image", color=color), comp("MBREnableDisable"),
                     comp("Animator", controller="animation/panel.json", unscaled_time=True)] + list(extra_components),
              [label("Title", title, (0.5, 0.5), (title_x, 0), (title_width, 100), font_size=72)] + buttons,
              active=False)


def stars(position):
    """Three gold stars, the middle one larger and raised, to cheer a finished level."""
    return ui("Stars", [rect((0.5, 0.5), (0.5, 0.5), position, (240, 100))], [
        icon("StarLeft", "Star", (0.5, 0.5), (-80, -6), 56, GOLD),
        icon("StarMiddle", "Star", (0.5, 0.5), (0, 6), 72, GOLD),
        icon("StarRight", "Star", (0.5, 0.5), (80, -6), 56, GOLD),
    ])


def result_panel_hides(players):
    """A result panel takes the HUD and every character's on-screen controls off the screen."""
    return comp("HideOnShow", Objects=[ref("GameCanvas")] + [ref(p + "/Controls") for p in players])


def leave(name, text, position, size, method, color="#2d6cdf"):
    """A button that leaves the level: the banner comes back for the menu or the next start screen."""
    return button(name, text, (0.5, 0.5), position, size, [handler(method), ads("ShowBanner")], color=color)


def tap_to_start():
    """The start screen speaks the player's device: a tap, a click or Space, or the pad's A button,
    and under the prompt the controls that device plays with. The level itself wakes only at the
    tap, so the screen is a card of its own rather than a veil over an empty view."""
    path = "Canvas/TapToStart/"

    def prompt(name, text, controls):
        return label(name, text, (0.5, 0.5), (0, -190), (1400, 110), font_size=72,
                     children=[label("Controls", controls, (0.5, 0.5), (0, -95), (1600, 60), font_size=36,
                                     color=MUTED)])

    return ui("TapToStart", [full_screen(), comp("Image", color=CARD_COLOR),
                             comp("Button", on_click=[handler("StartTheGame"), ads("HideBanner")]),
                             comp("ButtonShortcut", keys=["Space", "Enter"], gamepad_buttons=["buttonSouth"]),
                             comp("ShowByInputMode", touch=[ref(path + "Prompt")],
                                  keyboard_mouse=[ref(path + "PromptKeyboardMouse")],
                                  gamepad=[ref(path + "PromptGamepad")])],
              [label("Title", "AXESTORM", (0.5, 0.5), (0, 330), (1400, 180), font_size=140, color=ACCENT),
               ui("PlayDisc", [rect((0.5, 0.5), (0.5, 0.5), (0, 60), (260, 260)),
                               shape(PLAY, radius=130, shadow=SHADOW)],
                  [ui("Icon", [rect((0.5, 0.5), (0.5, 0.5), (12, 0), (130, 130)), shape("#ffffff", icon="Play")])]),
               prompt("Prompt", "Tap to start", "Stick to move \u00b7 drag to look \u00b7 buttons to punch, throw and jump"),
               prompt("PromptKeyboardMouse", "Click or press Space to start",
                      "WASD move \u00b7 mouse look \u00b7 Shift sprint \u00b7 Space jump \u00b7 click punch \u00b7 E throw"),
               prompt("PromptGamepad", "Press A to start",
                      "Left stick move \u00b7 right stick look \u00b7 LT sprint \u00b7 A jump \u00b7 X punch \u00b7 RT throw")])


def menus():
    players = ["Players/Player%d" % n for n in CHARACTER_NUMBERS]
    wide = (420, 85)
    row1, row2, row3, row4 = ((0, y) for y in ROWS)
    small = (200, 70)
    # Keys and a game controller move a focus over the pause and level-end panels; during play
    # the HUD's buttons are the pointer's and a finger's only.
    focus = comp("FocusNavigation", panels=[ref("Canvas/PausePanel"), ref("Canvas/LevelCompletePanel"),
                                            ref("Canvas/LevelFailPanel")])
    return ui("Canvas", [comp("Canvas", sort_order=10), full_screen(), focus], [
        tap_to_start(),
        panel("PausePanel", "Paused", [
            button("Resume", "Resume", (0.5, 0.5), row1, wide, [handler("ResumePressed")]),
            leave("Restart", "Restart", row2, wide, "restartPressed"),
            leave("Home", "Home", row3, wide, "HomePressed"),
            button("Privacy", "Privacy", (0.5, 0.5), (-110, ROWS[3]), small, [handler("PrivacyCLicked")], color="#555b66"),
            button("RateUs", "Rate us", (0.5, 0.5), (110, ROWS[3]), small, [handler("RateUsCLicked")], color="#555b66"),
        ]),
        panel("LevelCompletePanel", "Level complete!", [
            # One row across the middle, clear of the ad above it: stars, the title (its text is
            # about 580 wide) and what this completion paid.
            stars((-500, 0)),
            ui("Reward", [rect((0.5, 0.5), (0.5, 0.5), (460, 0), (300, 100))], [
                icon("Coin", "Coin", (0, 0.5), (40, 0), 64, GOLD),
                label("Amount", "", (0, 0.5), (170, 0), (200, 100), font_size=64, color=GOLD, alignment="MiddleLeft"),
            ]),
            leave("Next", "Next", row1, wide, "NextPressed", color="#27ae60"),
            leave("Restart", "Play again", row2, wide, "restartPressed"),
            leave("Home", "Home", row3, wide, "HomePressed"),
            button("RateUs", "Rate us", (0.5, 0.5), row4, small, [handler("RateUsCLicked")], color="#555b66"),
        ], color="#0b3d1fa0", extra_components=[result_panel_hides(players)], title_x=-50, title_width=640),
        panel("LevelFailPanel", "Level failed", [
            leave("Restart", "Try again", row1, wide, "restartPressed", color="#c0392b"),
            leave("Home", "Home", row2, wide, "HomePressed"),
        ], color="#3d0b0ba0", extra_components=[result_panel_hides(players)]),
        ui("Fader", [full_screen(), comp("Image", color="#000000", raycast_target=False), comp("UIFader")], active=False),
        ui("LoadingPanel", [full_screen(), comp("Image", color="#1b1f2a"),
                            comp("LoadingIngame", LoadingBar=ref("Canvas/LoadingPanel/Bar"))],
           loading_bar(), active=False),
    ])


# ---- the scene --------------------------------------------------------------------------------------

def gameplay_scene(levels):
    """The level scene holding every level of `levels` (as load_levels gives them) side by side."""
    players = ["Players/Player%d" % n for n in CHARACTER_NUMBERS]
    second_punch_levels = [level["number"] for level in levels if level["second_punch"]]
    has_enemies = any(e["kind"] == "melee_enemy" for level in levels for e in level["objects"])
    handler_component = comp(
        "InGameUiHandler",
        _Camera=ref("GameplayCamera"), _UiCanvas=ref("GameCanvas"), Env=ref("Env"),
        _myCamera=ref("CameraRig"), PlayerHealth=ref("GameCanvas/HUD/HealthBar"),
        DestoryCount=ref("GameCanvas/HUD/DestroyCounter"), Tank_text=ref("GameCanvas/HUD/CountLabel"),
        MissionThings=[{}] + [mission_record(level) for level in levels],
        Players=[None] + [ref(p) for p in players],
        Missions=[None] + [ref("Missions/Mission%d" % level["number"]) for level in levels],
        MissionsText=[""] + [level["mission"]["text"] for level in levels],
        MissionsTextField=ref("GameCanvas/HUD/MissionBanner/MissionText"),
        MissionsTextObj=ref("GameCanvas/HUD/MissionBanner"),
        PlayerStartPos=[None] + [ref("StartPoints/Start%d" % level["number"]) for level in levels],
        UI_fader=ref("Canvas/Fader"),
        ObjectsToMakeFalse_Failed=[ref("GameCanvas"), ref("Missions")],
        # The level's guns and brutes stop with the mission's end: none may shoot or punch the
        # player through the closing cut scene and the completion panel into a loss.
        ObjectsToMakeFalse_CutSene=[ref("GameplayCamera"), ref("GameCanvas")] + hostiles(levels),
        have_cut_scene=True,
        MyCutScenes=[{}] + [cut_scene_record(level) for level in levels],
        TapToStartScreen=ref("Canvas/TapToStart"), PausePanel=ref("Canvas/PausePanel"),
        LevelFailPanel=ref("Canvas/LevelFailPanel"), LevelCompletePanel=ref("Canvas/LevelCompletePanel"),
        RewardText=ref("Canvas/LevelCompletePanel/Reward/Amount"),
        LoadingPanel=ref("Canvas/LoadingPanel"), _hudSystem=ref("GameCanvas"),
        RateUsUrl="https://axestorm.example/rate")

    objects = [
        obj("Directional Light", [comp("Light", color="#fff4e0", intensity=1.1, shadows=True,
                                       ambient="#5a6478")], rotation=[50, -30, 0]),
        level_sky(),
        obj("adInitialize", [comp("adInitialize", AdManagerPrefb="templates/AdManager.json")]),
        obj("AdsRelay", [comp("Relay_AdsManager")]),
        # Reports each level's start, completion and failure to the analytics service.
        obj("AnalyticsManager", [comp("AnalyticsManager")]),
        # The level's music, at the volume the menu's music slider set.
        obj("LevelMusic", [comp("AudioSource", loop=True, play_on_awake=False), comp("MusicOnOff", IsMusic=True),
                           comp("LevelTheme", Themes=themes(levels))]),
        obj("InGameUiHandler", [handler_component]),
        obj("GameManager", [comp("GameManager", _ingamegui=ref("InGameUiHandler"))]),
        # The melee enemies' punches are heard on the main camera's audio source.
        obj("GameplayCamera", [comp("Camera", field_of_view=60, clear_color="#87b5e0"), comp("AudioListener"),
                               comp("CameraShake")] +
            ([enemies.camera_punch_source()] if has_enemies else []),
            tag="MainCamera", active=False, position=[0, 3.2, -6], rotation=[12, 0, 0]),
        # Under every other camera (the missions' own result cameras too) and never switched off:
        # with the missions off after a loss, the panels still show over a level rather than over
        # black. While another camera fills the view the renderer skips this one. Untagged, so it
        # is never the main camera.
        obj("ResultCamera", [comp("Camera", field_of_view=55, clear_color="#87b5e0", depth=-20)],
            position=list(RESULT_VIEW), rotation=list(look(RESULT_VIEW, (0, 0, 10)))),
        # The level start points the rig at the character that plays; scenery (everything but the
        # characters and their weapons) pulls it in so the character stays in view.
        obj("CameraRig", [comp("FreeLookCamera", camera=ref("GameplayCamera"), distance=8, height=0.6,
                               y_axis_value=22, obstacle_layers=CAMERA_OBSTACLE_MASK)], active=False),
        obj("Env", children=[BACKDROP] + [o for level in levels for o in scenery(level)], active=False),
        obj("StartPoints", children=[start_point(level) for level in levels]),
        obj("Players", children=[character(n, second_punch_levels) for n in CHARACTER_NUMBERS]),
        obj("Weapons", children=[thrown_axe(n) for n in CHARACTER_NUMBERS]),
        obj("AimMarkers", children=[aim_marker(n) for n in CHARACTER_NUMBERS]),
        obj("Missions", children=[mission(level) for level in levels]),
        cut_scenes(levels),
        canvas(),
        menus(),
    ]
    return {"objects": objects}


def themes(levels):
    """The level music, by level number; level 0 does not exist and borrows level 1's."""
    by_number = {level["number"]: THEME_OF_KIND[level["mission"]["kind"]] for level in levels}
    return [by_number[min(by_number)]] + [by_number.get(n, by_number[min(by_number)])
                                          for n in range(1, max(by_number) + 1)]


def tank_wreck():
    pieces = []
    for i, (pos, scale, color) in enumerate([
            ((0, 0.6, 0), (2.4, 1.0, 3.4), "#3d4a22"), ((0, 1.5, -0.2), (1.5, 0.7, 1.6), "#4a5a28"),
            ((0, 1.5, 1.2), (0.3, 0.3, 1.6), "#2a3318"), ((-1.25, 0.35, 0), (0.4, 0.7, 3.6), "#222222"),
            ((1.25, 0.35, 0), (0.4, 0.7, 3.6), "#222222")]):
        pieces.append(obj("Piece%d" % i, [comp("MeshRenderer", mesh="RoundedBox", color=color),
                                          comp("Rigidbody", mass=2), comp("BoxCollider")],
                          position=list(pos), scale=list(scale)))
    return obj("TankWreck", [comp("Destorypart", fX=[-1, 1], fY=[-1, 0], fZ=[-1, 1]), comp("SelfDestruct", selfdestruct_in=6)],
               pieces)


def bullet():
    # The gun's report comes from the bullet as it leaves the barrel.
    return obj("Bullet", [comp("Bullet", moveSpeed=7, HitFx="templates/BulletHit.json"),
                          comp("Rigidbody", mass=0.2, use_gravity=True),
                          comp("SphereCollider", radius=0.35, is_trigger=True),
                          comp("MeshRenderer", mesh="Sphere", color="#ff4500")] + world_sound("gunshot", play_on_awake=True) +
                         effects.muzzle_flash() + effects.trail("#ffb347ff", 0.5, 0.25),
               scale=[0.5, 0.5, 0.5], layer=BULLET_LAYER)


# ---- animation ------------------------------------------------------------------------------------

def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[t, list(v)] for t, v in keys]}


def swing(path, amplitude, length, phase=1):
    a = amplitude * phase
    return curve(path, "rotation", [(0, (a, 0, 0)), (length / 2, (-a, 0, 0)), (length, (a, 0, 0))])


def character_controller():
    H = "Model/Hips/"
    idle = {"length": 2.0, "loop": True, "curves": [
        curve(H + "Torso", "position", [(0, (0, 0.35, 0)), (1.0, (0, 0.37, 0)), (2.0, (0, 0.35, 0))]),
        curve(H + "ArmL", "rotation", [(0, (0, 0, -4)), (1.0, (0, 0, -7)), (2.0, (0, 0, -4))]),
        curve(H + "ArmR", "rotation", [(0, (0, 0, 4)), (1.0, (0, 0, 7)), (2.0, (0, 0, 4))]),
        curve(H + "LegL", "rotation", [(0, (0, 0, 0))]), curve(H + "LegR", "rotation", [(0, (0, 0, 0))])]}

    def gait(length, amplitude, arm_amplitude, steps):
        return {"length": length, "loop": True, "curves": [
            swing(H + "LegL", amplitude, length), swing(H + "LegR", amplitude, length, -1),
            swing(H + "ArmL", arm_amplitude, length, -1), swing(H + "ArmR", arm_amplitude, length),
            curve(H + "Torso", "position", [(0, (0, 0.35, 0)), (length / 4, (0, 0.39, 0)), (length / 2, (0, 0.35, 0)),
                                            (3 * length / 4, (0, 0.39, 0)), (length, (0, 0.35, 0))])],
                "events": [{"time": t, "function": "OnFootstep"} for t in steps]}

    walk = gait(1.0, 30, 25, (0.25, 0.75))
    run = gait(0.6, 50, 45, (0.15, 0.45))
    jump = {"length": 0.4, "curves": [
        curve(H + "LegL", "rotation", [(0, (0, 0, 0)), (0.4, (-40, 0, 0))]),
        curve(H + "LegR", "rotation", [(0, (0, 0, 0)), (0.4, (-20, 0, 0))]),
        curve(H + "ArmL", "rotation", [(0, (0, 0, 0)), (0.4, (0, 0, -60))]),
        curve(H + "ArmR", "rotation", [(0, (0, 0, 0)), (0.4, (0, 0, 60))])]}
    fall = {"length": 1.0, "loop": True, "curves": [
        curve(H + "LegL", "rotation", [(0, (-30, 0, 0)), (0.5, (-20, 0, 0)), (1, (-30, 0, 0))]),
        curve(H + "ArmL", "rotation", [(0, (0, 0, -70)), (0.5, (0, 0, -80)), (1, (0, 0, -70))]),
        curve(H + "ArmR", "rotation", [(0, (0, 0, 70)), (0.5, (0, 0, 80)), (1, (0, 0, 70))])]}
    land = {"length": 0.3, "curves": [
        curve(H + "Torso", "position", [(0, (0, 0.2, 0)), (0.3, (0, 0.35, 0))]),
        curve(H + "LegL", "rotation", [(0, (-30, 0, 0)), (0.3, (0, 0, 0))]),
        curve(H + "LegR", "rotation", [(0, (-30, 0, 0)), (0.3, (0, 0, 0))])],
        "events": [{"time": 0.02, "function": "OnLand"}, {"time": 0.02, "function": "PlayCue", "string": "land"}]}
    punch = {"length": 0.6, "curves": [
        curve(H + "ArmR", "rotation", [(0, (0, 0, 0)), (0.15, (40, 0, 0)), (0.3, (-90, 0, 0)), (0.6, (0, 0, 0))]),
        curve(H + "Torso", "rotation", [(0, (0, 0, 0)), (0.3, (0, -25, 0)), (0.6, (0, 0, 0))])],
        "events": [{"time": 0.25, "function": "OnCollider"}, {"time": 0.55, "function": "ResetAttack"}]}
    punch2 = {"length": 0.7, "curves": [
        curve(H + "ArmL", "rotation", [(0, (0, 0, 0)), (0.3, (-100, 0, 0)), (0.7, (0, 0, 0))]),
        curve(H + "ArmR", "rotation", [(0, (0, 0, 0)), (0.3, (-100, 0, 0)), (0.7, (0, 0, 0))]),
        curve(H + "Torso", "rotation", [(0, (0, 0, 0)), (0.3, (15, 0, 0)), (0.7, (0, 0, 0))])],
        "events": [{"time": 0.3, "function": "OnCollider"}, {"time": 0.65, "function": "ResetAttack"}]}
    throw = {"length": 0.6, "curves": [
        curve(H + "ArmR", "rotation", [(0, (0, 0, 0)), (0.2, (-160, 0, 0)), (0.35, (-60, 0, 0)), (0.6, (0, 0, 0))]),
        curve(H + "Torso", "rotation", [(0, (0, 0, 0)), (0.2, (-10, 20, 0)), (0.35, (10, -20, 0)), (0.6, (0, 0, 0))])],
        "events": [{"time": 0.55, "function": "ResetAttack"}]}
    death = {"length": 1.0, "curves": [
        curve("Model", "rotation", [(0, (0, 0, 0)), (0.8, (-90, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0)), (0.8, (0, 0.25, 0))])]}
    carry = {"length": 1.0, "loop": True, "curves": [
        curve(H + "ArmL", "rotation", [(0, (-80, 0, 0))]), curve(H + "ArmR", "rotation", [(0, (-80, 0, 0))])]}

    def to(state, *conditions, exit_time=None, duration=0.1):
        t = {"to": state, "conditions": list(conditions), "duration": duration}
        if exit_time is not None:
            t["exit_time"] = exit_time
        return t

    def cond(parameter, mode=None, value=None):
        c = {"parameter": parameter}
        if mode:
            c["mode"] = mode
        if value is not None:
            c["value"] = value
        return c

    grounded_actions = [
        to("Punch", cond("Punch"), cond("AttackType", "equals", 0)),
        to("Punch2", cond("Punch"), cond("AttackType", "equals", 1)),
        to("Throw", cond("throw")),
        to("Jump", cond("Jump", "true")),
        to("InAir", cond("FreeFall", "true"), duration=0.2),
    ]
    return {
        "parameters": [{"name": n, "type": t} for n, t in [
            ("Speed", "float"), ("MotionSpeed", "float"), ("Grounded", "bool"), ("Jump", "bool"),
            ("FreeFall", "bool"), ("Punch", "trigger"), ("throw", "trigger"), ("AttackType", "int"),
            ("Death", "trigger"), ("isRunning", "bool")]],
        "clips": {"Idle": idle, "Walk": walk, "Run": run, "Jump": jump, "Fall": fall, "Land": land,
                  "Punch": punch, "Punch2": punch2, "Throw": throw, "Death": death, "Carry": carry},
        "layers": [
            {"name": "Base", "default_state": "Locomotion", "states": [
                {"name": "Locomotion", "blend_tree": {"parameter": "Speed", "children": [
                    {"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 2},
                    {"clip": "Run", "threshold": 5.335}]}, "transitions": grounded_actions},
                {"name": "Jump", "clip": "Jump", "transitions": [
                    to("InAir", exit_time=0.95), to("Land", cond("Grounded", "true"), cond("Jump", "false"))]},
                {"name": "InAir", "clip": "Fall", "transitions": [to("Land", cond("Grounded", "true"))]},
                {"name": "Land", "clip": "Land", "transitions": [to("Locomotion", exit_time=0.9, duration=0.15)]},
                {"name": "Punch", "clip": "Punch", "transitions": [to("Locomotion", exit_time=0.98, duration=0.1)]},
                {"name": "Punch2", "clip": "Punch2", "transitions": [to("Locomotion", exit_time=0.98, duration=0.1)]},
                {"name": "Throw", "clip": "Throw", "transitions": [to("Locomotion", exit_time=0.98, duration=0.1)]},
                {"name": "Death", "clip": "Death"},
            ], "any_state_transitions": [{"to": "Death", "conditions": [cond("Death")], "can_transition_to_self": False}]},
            {"name": "Carry", "weight": 0, "states": [{"name": "Carrying", "clip": "Carry"}]},
        ],
    }


def building_controller():
    return {
        "parameters": [{"name": "red", "type": "trigger"}, {"name": "move", "type": "trigger"}],
        "clips": {
            "Stand": {"length": 1.0, "curves": [curve("Model", "position", [(0, (0, 0, 0))]),
                                                curve("Model", "rotation", [(0, (0, 0, 0))])]},
            "Hit": {"length": 0.35, "curves": [
                curve("Model", "position", [(0, (0, 0, 0)), (0.08, (0.15, 0, 0)), (0.16, (-0.15, 0, 0)),
                                            (0.24, (0.08, 0, 0)), (0.35, (0, 0, 0))])]},
            # A shudder, then the walls give: the block leans, crumbles down onto itself and
            # spreads at the foot, faster as it goes, and what is left sinks into its rubble.
            "Collapse": {"length": 2.0, "curves": [
                curve("Model", "position", [(0, (0, 0, 0)), (0.08, (0.12, 0, 0)), (0.16, (-0.12, 0, 0)),
                                            (0.25, (0, -0.1, 0)), (0.8, (0.2, -0.6, 0)), (1.3, (0.5, -2.2, 0)),
                                            (1.7, (0.7, -4.5, 0)), (2.0, (0.8, -9, 0))]),
                curve("Model", "rotation", [(0, (0, 0, 0)), (0.25, (0, 0, 0)), (0.8, (3, 0, 6)),
                                            (1.3, (8, 0, 14)), (2.0, (12, 0, 22))]),
                curve("Model", "scale", [(0, (1, 1, 1)), (0.25, (1, 1, 1)), (0.8, (1.03, 0.85, 1.03)),
                                         (1.3, (1.1, 0.6, 1.1)), (2.0, (1.2, 0.35, 1.2))])]},
        },
        "layers": [{"name": "Base", "states": [
            {"name": "Stand", "clip": "Stand", "transitions": [
                {"to": "Collapse", "conditions": [{"parameter": "move"}]},
                {"to": "Hit", "conditions": [{"parameter": "red"}]}]},
            {"name": "Hit", "clip": "Hit", "transitions": [
                {"to": "Collapse", "conditions": [{"parameter": "move"}]},
                {"to": "Stand", "exit_time": 1.0}]},
            {"name": "Collapse", "clip": "Collapse"},
        ]}],
    }


def banner_controller():
    return {
        "parameters": [{"name": "open", "type": "trigger"}, {"name": "close", "type": "trigger"}],
        "clips": {"Shown": {"length": 0.3, "curves": [curve("", "scale", [(0, (1, 0.2, 1)), (0.3, (1, 1, 1))])]},
                  "Hidden": {"length": 0.3, "curves": [curve("", "scale", [(0, (1, 1, 1)), (0.3, (1, 0.2, 1))])]}},
        "layers": [{"name": "Base", "default_state": "Shown", "states": [
            {"name": "Shown", "clip": "Shown", "transitions": [{"to": "Hidden", "conditions": [{"parameter": "close"}]}]},
            {"name": "Hidden", "clip": "Hidden", "transitions": [{"to": "Shown", "conditions": [{"parameter": "open"}]}]},
        ]}],
    }


def panel_controller():
    """A panel pops in: from a little smaller to its full size as it shows, on real time, so the
    pause panel opens while the level's time stands still."""
    return {
        "parameters": [],
        "clips": {"Open": {"length": 0.18, "curves": [curve("", "scale", [(0, (0.9, 0.9, 1)), (0.18, (1, 1, 1))])]}},
        "layers": [{"name": "Base", "default_state": "Open", "states": [{"name": "Open", "clip": "Open"}]}],
    }


# ---- input ----------------------------------------------------------------------------------------

def third_person_actions():
    import uuid
    ns = uuid.UUID("7d3e6b5c-1a2f-4c7e-9a34-5b6c7d8e9f01")

    def uid(text):
        return str(uuid.uuid5(ns, text))

    actions = [("Move", "Value", "Vector2"), ("Look", "Value", "Vector2"), ("Jump", "Button", "Button"),
               ("Sprint", "Button", "Button"), ("Attack", "Button", "Button"), ("Throw", "Button", "Button")]
    bindings = []

    def bind(action, path, groups, name="", composite=False, part=False):
        bindings.append({"name": name, "id": uid("%s %s %s %s" % (action, path, name, len(bindings))), "path": path,
                         "interactions": "", "processors": "", "groups": groups, "action": action,
                         "isComposite": composite, "isPartOfComposite": part})

    bind("Move", "2DVector", "", name="WASD", composite=True)
    for part_name, key in [("up", "w"), ("down", "s"), ("left", "a"), ("right", "d")]:
        bind("Move", "<Keyboard>/%s" % key, "KeyboardMouse", name=part_name, part=True)
    bind("Move", "2DVector", "", name="Arrows", composite=True)
    for part_name, key in [("up", "upArrow"), ("down", "downArrow"), ("left", "leftArrow"), ("right", "rightArrow")]:
        bind("Move", "<Keyboard>/%s" % key, "KeyboardMouse", name=part_name, part=True)
    bind("Move", "<Gamepad>/leftStick", "Gamepad")
    bind("Look", "<Mouse>/delta", "KeyboardMouse")
    bind("Look", "<Gamepad>/rightStick", "Gamepad")
    bind("Jump", "<Keyboard>/space", "KeyboardMouse")
    bind("Jump", "<Gamepad>/buttonSouth", "Gamepad")
    bind("Sprint", "<Keyboard>/leftShift", "KeyboardMouse")
    bind("Sprint", "<Gamepad>/leftTrigger", "Gamepad")
    bind("Attack", "<Mouse>/leftButton", "KeyboardMouse")
    bind("Attack", "<Keyboard>/f", "KeyboardMouse")
    bind("Attack", "<Gamepad>/buttonWest", "Gamepad")
    bind("Throw", "<Keyboard>/e", "KeyboardMouse")
    bind("Throw", "<Mouse>/rightButton", "KeyboardMouse")
    bind("Throw", "<Gamepad>/rightTrigger", "Gamepad")
    return {
        "name": "ThirdPersonActions",
        "maps": [{"name": "Player", "id": uid("Player"),
                  "actions": [{"name": n, "type": t, "id": uid(n), "expectedControlType": c, "processors": "",
                               "interactions": "", "initialStateCheck": t == "Value"} for n, t, c in actions],
                  "bindings": bindings}],
        "controlSchemes": [
            {"name": "KeyboardMouse", "bindingGroup": "KeyboardMouse",
             "devices": [{"devicePath": "<Keyboard>", "isOptional": False, "isOR": False},
                         {"devicePath": "<Mouse>", "isOptional": False, "isOR": False}]},
            {"name": "Gamepad", "bindingGroup": "Gamepad",
             "devices": [{"devicePath": "<Gamepad>", "isOptional": False, "isOR": False}]},
        ],
    }


from scene_data import write_json as write  # noqa: E402


def main(argv):
    root = argv[argv.index("--data") + 1] if "--data" in argv else ROOT
    folder = argv[argv.index("--levels") + 1] if "--levels" in argv else LEVELS_FOLDER
    try:
        levels = load_levels(folder)
        scene = gameplay_scene(levels)
    except LevelFileError as e:
        sys.stderr.write("make_gameplay: %s\n" % e)
        return 1
    write(root, "scenes/GamePlay.json", scene)
    write(root, "templates/TankWreck.json", tank_wreck())
    write(root, "templates/Bullet.json", bullet())
    write(root, "templates/Explosion.json", sound_burst("explosion", 2, effects.explosion()))
    write(root, "templates/Collapse.json", sound_burst("collapse", 2.2, effects.collapse()))
    write(root, "templates/BulletHit.json", sound_burst("bullet_hit", 0.5, effects.sparks()))
    write(root, "templates/AxeHit.json", obj("AxeHit", effects.sparks(24) + [comp("SelfDestruct", selfdestruct_in=0.5)]))
    write(root, "animation/character.json", character_controller())
    write(root, "animation/building.json", building_controller())
    write(root, "animation/banner.json", banner_controller())
    write(root, "animation/panel.json", panel_controller())
    write(root, "input/ThirdPersonActions.inputactions", third_person_actions())
    enemies.DATA = root  # the enemy's template and controllers go with the scene that places them
    enemies.write_content()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
