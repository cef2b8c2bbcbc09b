#!/usr/bin/env python3
"""Writes the level scene and its content: data/scenes/GamePlay.json (levels 1 to 3 side by side),
the wreck and bullet templates, the characters' and props' animation controllers and the
characters' input actions. Run it from the repository root after changing the layout:

    python3 tools/levels/make_gameplay.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from characters import CHARACTERS, axe_visual, character_model  # noqa: E402
from scene_data import UI, comp, full_screen, mesh, obj, rect, ref, ui  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

PLAYER_LAYER = 8
WEAPON_LAYER = 10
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
                     comp("Text", text=text, font_size=font_size, color=color, alignment=alignment, raycast_target=False)],
              **props)


def binding(target, component, method, **argument):
    b = {"target": ref(target), "component": component, "method": method}
    b.update(argument)
    return b


def button(name, text, anchor, position, size, bindings, color="#2d6cdf", **props):
    return ui(name, [rect(anchor, anchor, position, size), comp("Image", color=color),
                     comp("Button", on_click=bindings)],
              [label("Label", text, (0.5, 0.5), (0, 0), size, font_size=40)], **props)


def slider(name, anchor, position, size, fill_color, max_value, value):
    path = "GameCanvas/HUD/" + name
    return ui(name, [rect(anchor, anchor, position, size), comp("Image", color="#00000088"),
                     comp("Slider", interactable=False, min_value=0, max_value=max_value, value=value,
                          fill_rect=ref(path + "/Fill"))],
              [ui("Fill", [full_screen(), comp("Image", color=fill_color, raycast_target=False)])])


# ---- characters -----------------------------------------------------------------------------------

def character(number):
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
             AxeReal=ref(thrown_axe_path(number))),
        comp("Animator", controller="animation/character.json"),
        comp("PlayerHealth"),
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
               components=[comp("BoomerangWeapon"), comp("Rigidbody", is_kinematic=True, use_gravity=False),
                           comp("BoxCollider", size=[0.9, 0.3, 0.9])],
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


# ---- targets --------------------------------------------------------------------------------------

def building(name, position, height, color):
    return obj(name, [comp("BuildingDestroy", _anim=ref("Missions/Mission1/%s" % name),
                           _AudioSource=ref("Missions/Mission1/%s" % name)),
                      comp("BoxCollider", size=[2.2, height, 2.2], center=[0, height / 2, 0]),
                      comp("Animator", controller="animation/building.json"),
                      comp("AudioSource", clip="audio/hit.wav", spatial_blend=1, volume=0.8),
                      sound_volume(),
                      comp("HudNavigationElement", world_offset=[0, height + 0.5, 0])],
               [obj("Model", children=building_model(height, color))], position=list(position))


def building_model(height, color):
    return [mesh("Block", "Box", color, position=(0, height / 2, 0), scale=(2.2, height, 2.2)),
            mesh("Roof", "Box", "#6e4b3a", position=(0, height + 0.15, 0), scale=(2.4, 0.3, 2.4)),
            mesh("Window1", "Box", "#9fd3ff", position=(0.5, height * 0.7, -1.11), scale=(0.5, 0.6, 0.02)),
            mesh("Window2", "Box", "#9fd3ff", position=(-0.5, height * 0.7, -1.11), scale=(0.5, 0.6, 0.02))]


def tank(name, position, heading=0):
    return obj(name, [comp("BuildingDestroy", tank=True, _TankDestory="templates/TankWreck.json"),
                      comp("BoxCollider", size=[2.4, 3.0, 3.4], center=[0, 1.5, 0]),
                      comp("HudNavigationElement", world_offset=[0, 3.2, 0])],
               tank_model(), position=list(position), rotation=[0, 180 + heading, 0])


def tank_model():
    return [mesh("Hull", "Box", "#556b2f", position=(0, 0.6, 0), scale=(2.4, 1.0, 3.4)),
            mesh("TrackL", "Box", "#2f2f2f", position=(-1.25, 0.35, 0), scale=(0.4, 0.7, 3.6)),
            mesh("TrackR", "Box", "#2f2f2f", position=(1.25, 0.35, 0), scale=(0.4, 0.7, 3.6)),
            mesh("Turret", "Box", "#6b8e23", position=(0, 1.45, -0.2), scale=(1.5, 0.7, 1.6)),
            mesh("Barrel", "Cylinder", "#3f4f1f", position=(0, 1.5, 1.2), rotation=(90, 0, 0),
                 scale=(0.18, 1.2, 0.18))]


def jet_route(name, waypoints, speed):
    """A jet and its route: the waypoints sit beside the mover, since the mover moves itself."""
    path = "Missions/Mission3/" + name
    mover = obj(name, [comp("Waypoints", waypoints=[ref(path + "Route/" + w["name"]) for w in waypoints],
                            Damageobj=ref(path + "/Jet"), speed=speed, WPradius=1)],
                [obj("Jet", [comp("BuildingDestroy", Jet=True), comp("BoxCollider", size=[4.0, 1.6, 4.5]),
                             comp("HudNavigationElement", world_offset=[0, 1.5, 0])], jet_model())])
    return [mover, obj(name + "Route", children=waypoints)]


def jet_model():
    return [mesh("Fuselage", "Capsule", "#9aa5b1", rotation=(90, 0, 0), scale=(0.7, 1.8, 0.7)),
            mesh("Wings", "Box", "#7b8794", scale=(4.0, 0.12, 1.2)),
            mesh("Tail", "Box", "#7b8794", position=(0, 0.5, -1.5), scale=(0.12, 0.9, 0.7)),
            mesh("Cockpit", "Sphere", "#1f3a5f", position=(0, 0.35, 0.9), scale=(0.5, 0.4, 0.7))]


def waypoint(name, position, heading):
    return obj(name, position=list(position), rotation=[0, heading, 0])


def gun(name, position, heading=0):
    path = "Missions/Mission3/" + name
    return obj(name, [comp("Weapon", bullet="templates/Bullet.json", fireRate=2)],
               gun_model([comp("lookatplayer", _weapon=ref(path))]), position=list(position))


def gun_model(turret_components=()):
    return [mesh("Base", "Cylinder", "#4a4a4a", position=(0, 0.5, 0), scale=(1.2, 0.5, 1.2)),
            obj("Turret", turret_components, [
                mesh("Head", "Sphere", "#8b0000", scale=(0.9, 0.9, 0.9)),
                mesh("Barrel", "Cylinder", "#222222", position=(0, 0, 0.7), rotation=(90, 0, 0),
                     scale=(0.18, 0.6, 0.18))], position=[0, 1.4, 0])]


# ---- cut scenes -----------------------------------------------------------------------------------

def cut_scene(level, opening_keys, closing_keys, opening_length, closing_length, stand_ins=(), stand_in_keys=()):
    """A level's cut scenes. The mission's own targets wake only when play begins, so the opening
    shows look-alike stand-ins where they stand; `stand_in_keys` (name, keys) moves some of them."""
    path = "CutScenes/CutScene%d" % level

    def track(target, keys):
        return {"target": ref(target), "world": True,
                "position": [{"time": t, "value": list(p)} for t, p, _ in keys],
                "rotation": [{"time": t, "value": list(r)} for t, _, r in keys]}

    def part(name, keys, length, marker, start, extra=(), moved=()):
        return obj(name, [comp("Timeline", length=length, end_object=ref("%s/%s/%s" % (path, name, marker)),
                               tracks=[track("%s/%s/Camera" % (path, name), keys)] +
                                      [track("%s/%s/StandIns/%s" % (path, name, n), k) for n, k in moved])],
                   [obj("Camera", [comp("Camera", field_of_view=55, clear_color="#87b5e0"), comp("AudioListener")],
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


# ---- the levels' layout -----------------------------------------------------------------------------
# Each level is laid out in its own frame: its start point at the origin facing +z, the way its
# camera first looks; turn() puts the frame into the world by the level's heading. An axe flies
# about 10.4 out and back, so the targets stand apart from the start (the first throw reaches
# nothing) and from each other (no throw reaches two). Each one lies along one of the eight
# directions a keyboard walks, seen from where the player stood for the one before: walking
# straight at a target until it is 8 away leaves the character facing it.

LEVEL_HEADINGS = {1: 0, 2: 90, 3: -90}
DIAGONAL = math.sqrt(0.5)


def ahead(point, heading, length):
    """The point `length` away from `point` (x, z) along a heading in degrees."""
    h = math.radians(heading)
    return (point[0] + length * math.sin(h), point[1] + length * math.cos(h))


def level1_buildings():
    """Ahead, then ahead-left, then ahead-right: three heights, so each reads as its own house."""
    a = (0, 16)
    b = ahead(ahead(a, 180, 8), -45, 8 + 12)     # seen ahead-left from 8 short of the first
    c = ahead(ahead(b, 135, 8), 45, 20)          # seen ahead-right from 8 short of the second
    return [("BuildingA", a, 6, "#d9a066"), ("BuildingB", b, 7, "#c47f5a"), ("BuildingC", c, 8, "#b56b4f")]


def level2_tanks():
    """Ahead, ahead-right, ahead-left; each hull turned its own way (degrees off facing the start)."""
    a = (0, 14)
    b = ahead(ahead(a, 180, 8), 45, 8 + 14.63)
    c = ahead(ahead(b, -135, 8), -45, 20)
    return [("TankA", a, 0), ("TankB", b, -60), ("TankC", c, 35)]


# Where the player throws from on level 3, and the jets' two low passes: a throw from the first
# spot, facing ahead, hovers on route A's low pass; from the second, facing left, on route B's.
# Both passes fly at the axe's hovering height, 3 up, and 20 or more from the start.
LEVEL3_SPOTS = [(0, 12), (-12, 12)]
LEVEL3_ROUTES = [
    ("JetRouteA", 6, [((-8, 3, 22), 90), ((8, 3, 22), 90), ((8, 4.5, 28), 270), ((-8, 4.5, 28), 270)]),
    ("JetRouteB", 5, [((-22, 3, 4), 0), ((-22, 3, 20), 0), ((-28, 5, 20), 180), ((-28, 5, 4), 180)]),
]
# Bullets land about 24 from their gun, so both guns hit a player who stays at the start, and
# neither hits one at the throwing spots.
LEVEL3_GUNS = [("GunLeft", (-23, -4)), ("GunRight", (16, 17))]


def on_ground(point, heading, y=0):
    return turn((point[0], y, point[1]), heading)


def mission1():
    h = LEVEL_HEADINGS[1]
    return obj("Mission1", children=[building(name, on_ground(p, h), height, color)
                                     for name, p, height, color in level1_buildings()], active=False)


def mission2():
    h = LEVEL_HEADINGS[2]
    return obj("Mission2", children=[tank(name, on_ground(p, h), h + turned)
                                     for name, p, turned in level2_tanks()], active=False)


def mission3():
    h = LEVEL_HEADINGS[3]
    children = []
    for name, speed, points in LEVEL3_ROUTES:
        children += jet_route(name, [waypoint("W%d" % i, turn(p, h), heading + h)
                                     for i, (p, heading) in enumerate(points)], speed)
    children += [gun(name, on_ground(p, h)) for name, p in LEVEL3_GUNS]
    return obj("Mission3", children=children, active=False)


def look(position, target):
    """Camera Euler angles (pitch down positive, heading) that look from `position` at `target`."""
    dx, dy, dz = (t - p for t, p in zip(target, position))
    return (round(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 3),
            round(math.degrees(math.atan2(dx, dz)), 3), 0)


def shots(keys, heading):
    """Cut-scene keys (time, camera position, point looked at) in a level's frame, put into the
    world; headings are unwound so that no blend turns the long way round."""
    out = []
    for t, position, target in keys:
        pitch, yaw, roll = look(position, target)
        if out:
            yaw += round((out[-1][2][1] - heading - yaw) / 360) * 360
        out.append((t, turn(position, heading), (pitch, yaw + heading, roll)))
    return out


# The last key of each opening is where play hands over: behind and above the start, looking
# ahead at the first target.
HAND_OVER = ((0, 4.6, -7.5), (0, 2, 8))


def level_cut_scenes():
    """(opening keys, closing keys, opening length, closing length) of each level, in its frame:
    the opening sweeps over the level's targets and comes down behind the start; the closing
    rises from there over the ground the player cleared."""
    return {
        1: ([(0, (-24, 15, 2), (0, 3, 22)), (2.2, (12, 11, 8), (-3, 3, 24)), (4.0,) + HAND_OVER],
            [(0,) + HAND_OVER, (1.5, (-16, 9, 8), (-2, 2, 22)), (3.0, (-8, 20, 44), (-2, 0, 20))], 4.0, 3.0),
        2: ([(0, (26, 13, 6), (5, 2, 24)), (1.6, (-14, 10, 12), (6, 2, 22)), (3.0,) + HAND_OVER],
            [(0,) + HAND_OVER, (2.0, (6, 16, 4), (5, 0, 22))], 3.0, 2.0),
        3: ([(0, (12, 14, -2), (-10, 3, 18)), (1.6, (-16, 9, -6), (-8, 3, 18)), (3.0,) + HAND_OVER],
            [(0,) + HAND_OVER, (2.0, (-6, 18, -2), (-10, 2, 16))], 3.0, 2.0),
    }


def stand_ins(level, length):
    """Look-alikes of a level's targets for its opening: (objects, moving keys). The jets fly their
    low pass, arriving where the real ones start as play begins."""
    h = LEVEL_HEADINGS[level]
    if level == 1:
        return [obj(name, children=building_model(height, color), position=list(on_ground(p, h)))
                for name, p, height, color in level1_buildings()], []
    if level == 2:
        return [obj(name, children=tank_model(), position=list(on_ground(p, h)), rotation=[0, 180 + h + turned, 0])
                for name, p, turned in level2_tanks()], []
    objects, keys = [], []
    for name, speed, points in LEVEL3_ROUTES:
        (first, heading), (second, _) = points[0], points[1]
        start = [f - (s - f) * speed * length / math.dist(first, second) for f, s in zip(first, second)]
        rotation = (0, heading + h, 0)
        objects.append(obj(name, children=jet_model(), position=list(turn(start, h)), rotation=list(rotation)))
        keys.append((name, [(0, turn(start, h), rotation), (length, turn(first, h), rotation)]))
    objects += [obj(name, children=gun_model(), position=list(on_ground(p, h))) for name, p in LEVEL3_GUNS]
    return objects, keys


def cut_scenes():
    parts = []
    for level, (opening, closing, opening_length, closing_length) in level_cut_scenes().items():
        objects, keys = stand_ins(level, opening_length)
        parts.append(cut_scene(level, shots(opening, LEVEL_HEADINGS[level]), shots(closing, LEVEL_HEADINGS[level]),
                               opening_length, closing_length, objects, keys))
    return obj("CutScenes", children=parts)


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
    hud = ui("HUD", [full_screen()], [
        slider("HealthBar", (0, 1), (260, -60), (420, 34), "#d64545", 500, 500),
        ui("HealthIcon", [rect((0, 1), (0, 1), (30, -60), (40, 40)), comp("Image", color="#d64545")]),
        slider("DestroyCounter", (1, 1), (-260, -60), (420, 34), "#f5a623", 3, 3),
        label("CountLabel", "3", (1, 1), (-260, -110), (200, 60), font_size=44),
        ui("MissionBanner", [rect((0.5, 1), (0.5, 1), (0, -170), (900, 110)), comp("Image", color="#000000aa"),
                             comp("Animator", controller="animation/banner.json"),
                             comp("Button", on_click=[handler("toggleMissionInfo")])],
           [label("MissionText", "", (0.5, 0.5), (0, 0), (880, 100), font_size=40)], active=False),
        button("PauseButton", "II", (0.5, 1), (0, -60), (90, 90), [handler("PausePressed")], color="#444444"),
    ])
    # Above the on-screen controls, whose look pad spans the right half of the screen: the pause
    # button and the banner take their touches first.
    return ui("GameCanvas", [comp("Canvas", sort_order=2), full_screen(),
                             comp("HudNavigation", player_transform=ref("Players/Player1"))],
              [hud], active=False)


def controls(player):
    """The on-screen controls of one character; they come and go with the character."""
    path = "Players/%s/Controls" % player

    def relay(method, **argument):
        return binding(path, "UICanvasControllerInput", method, **argument)

    def hold(name, text, anchor, position, size, method, color):
        return ui(name, [rect(anchor, anchor, position, size), comp("Image", color=color),
                         comp("HoldButton", on_state_changed=[relay(method)])],
                  [label("Label", text, (0.5, 0.5), (0, 0), size, font_size=40)])

    return ui("Controls", [comp("Canvas", sort_order=1), full_screen(),
                           comp("UICanvasControllerInput", characterInputs=ref("Players/" + player))], [
        # The right half of the screen turns the camera; the buttons sit on top of it.
        ui("LookPad", [rect((0.5, 0), (1, 1)), comp("Image", color="#ffffff00"),
                       comp("TouchPad", sensitivity=12, on_value_changed=[relay("VirtualLookInput")])]),
        ui("Joystick", [rect((0, 0), (0, 0), (260, 340), (360, 360)), comp("Image", color="#ffffff22"),
                        comp("Joystick", radius=150, handle=ref(path + "/Joystick/Knob"),
                             on_value_changed=[relay("VirtualMoveInput")])],
           [ui("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                        comp("Image", color="#ffffff66", raycast_target=False)])]),
        button("AttackButton", "Punch", (1, 0), (-170, 250), (200, 200), [relay("VirtualAttack")], color="#c0392b"),
        button("ThrowButton", "Axe", (1, 0), (-400, 210), (170, 170), [relay("VirtualThrow")], color="#8e44ad"),
        hold("JumpButton", "Jump", (1, 0), (-170, 480), (170, 170), "VirtualJumpInput", "#16a085"),
        hold("SprintButton", "Run", (1, 0), (-400, 410), (150, 150), "VirtualSprintInput", "#d35400"),
    ])


ROWS = (-105, -205, -305, -400)


def panel(name, title, buttons, color="#000000cc"):
    """A full-screen panel over the level. While one is up the play controls are covered, so the
    medium rectangle ad may show: it takes the top of the screen (down to 40 above the middle). The
    title and the buttons, in ROWS, sit between it and the banner's strip along the bottom."""
    return ui(name, [full_screen(), comp("Image", color=color), comp("MBREnableDisable")],
              [label("Title", title, (0.5, 0.5), (0, 0), (1200, 100), font_size=72)] + buttons, active=False)


def leave(name, text, position, size, method, color="#2d6cdf"):
    """A button that leaves the level: the banner comes back for the menu or the next start screen."""
    return button(name, text, (0.5, 0.5), position, size, [handler(method), ads("ShowBanner")], color=color)


def tap_to_start():
    """The start screen speaks the player's device: a tap, a click or Space, or the pad's A button."""
    path = "Canvas/TapToStart/"

    def prompt(name, text):
        return label(name, text, (0.5, 0.5), (0, -300), (1400, 120), font_size=72)

    return ui("TapToStart", [full_screen(), comp("Image", color="#00000066"),
                             comp("Button", on_click=[handler("StartTheGame"), ads("HideBanner")]),
                             comp("ButtonShortcut", keys=["Space", "Enter"], gamepad_buttons=["buttonSouth"]),
                             comp("ShowByInputMode", touch=[ref(path + "Prompt")],
                                  keyboard_mouse=[ref(path + "PromptKeyboardMouse")],
                                  gamepad=[ref(path + "PromptGamepad")])],
              [prompt("Prompt", "Tap to start"),
               prompt("PromptKeyboardMouse", "Click or press Space to start"),
               prompt("PromptGamepad", "Press A to start")])


def menus():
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
            leave("Next", "Next", row1, wide, "NextPressed", color="#27ae60"),
            leave("Restart", "Play again", row2, wide, "restartPressed"),
            leave("Home", "Home", row3, wide, "HomePressed"),
            button("RateUs", "Rate us", (0.5, 0.5), row4, small, [handler("RateUsCLicked")], color="#555b66"),
        ], color="#0b3d1fcc"),
        panel("LevelFailPanel", "Level failed", [
            leave("Restart", "Try again", row1, wide, "restartPressed", color="#c0392b"),
            leave("Home", "Home", row2, wide, "HomePressed"),
        ], color="#3d0b0bcc"),
        ui("Fader", [full_screen(), comp("Image", color="#000000", raycast_target=False), comp("UIFader")], active=False),
        ui("LoadingPanel", [full_screen(), comp("Image", color="#1b1f2a"),
                            comp("LoadingIngame", LoadingBar=ref("Canvas/LoadingPanel/Bar"))],
           [ui("BarFrame", [rect((0.5, 0.2), (0.5, 0.2), (0, 0), (1200, 60)), comp("Image", color="#3a4052")]),
            ui("Bar", [rect((0.5, 0.2), (0.5, 0.2), (0, 0), (1180, 44)),
                       comp("Image", color="#f5a623", fill_method="Horizontal", fill_amount=0)])],
           active=False),
    ])


# ---- the scene --------------------------------------------------------------------------------------

def gameplay_scene():
    players = ["Players/Player%d" % n for n in CHARACTER_NUMBERS]
    stats = [
        {},
        {"_PlayersStats": {"JumpValue": 1.2, "TotalDestoryCount": 3, "PlayerHealth": 500},
         "UiItemOff": [ref("GameCanvas/HUD/HealthBar"), ref("GameCanvas/HUD/HealthIcon")],
         "UiItemON": [ref("GameCanvas/HUD/DestroyCounter"), ref("GameCanvas/HUD/CountLabel")]},
        {"_PlayersStats": {"JumpValue": 1.4, "TotalDestoryCount": 3, "PlayerHealth": 500},
         "UiItemOff": [ref("GameCanvas/HUD/HealthBar"), ref("GameCanvas/HUD/HealthIcon"),
                       ref("GameCanvas/HUD/CountLabel")],
         "UiItemON": [ref("GameCanvas/HUD/DestroyCounter")]},
        {"_PlayersStats": {"JumpValue": 1.2, "TotalDestoryCount": 6, "PlayerHealth": 300},
         "UiItemOff": [],
         "UiItemON": [ref("GameCanvas/HUD/HealthBar"), ref("GameCanvas/HUD/HealthIcon"),
                      ref("GameCanvas/HUD/DestroyCounter"), ref("GameCanvas/HUD/CountLabel")]},
    ]
    handler_component = comp(
        "InGameUiHandler",
        _Camera=ref("GameplayCamera"), _UiCanvas=ref("GameCanvas"), Env=ref("Env"),
        _myCamera=ref("CameraRig"), PlayerHealth=ref("GameCanvas/HUD/HealthBar"),
        DestoryCount=ref("GameCanvas/HUD/DestroyCounter"), Tank_text=ref("GameCanvas/HUD/CountLabel"),
        MissionThings=stats, Players=[None] + [ref(p) for p in players],
        Missions=[None, ref("Missions/Mission1"), ref("Missions/Mission2"), ref("Missions/Mission3")],
        MissionsText=["", "Knock down the three buildings with your axe",
                      "Destroy the three tanks", "Shoot down six jets and stay clear of the guns"],
        MissionsTextField=ref("GameCanvas/HUD/MissionBanner/MissionText"),
        MissionsTextObj=ref("GameCanvas/HUD/MissionBanner"),
        PlayerStartPos=[None, ref("StartPoints/Start1"), ref("StartPoints/Start2"), ref("StartPoints/Start3")],
        UI_fader=ref("Canvas/Fader"),
        ObjectsToMakeFalse_Failed=[ref("GameCanvas"), ref("Missions")],
        ObjectsToMakeFalse_CutSene=[ref("GameplayCamera"), ref("GameCanvas")],
        have_cut_scene=True,
        MyCutScenes=[{}] + [{"FirstCutScene": ref("CutScenes/CutScene%d/FirstCutScene" % n),
                             "MidCutScene": ref("CutScenes/CutScene%d/MidCutScene" % n),
                             "LAstCutScene": ref("CutScenes/CutScene%d/LAstCutScene" % n),
                             "CutScene": ref("CutScenes/CutScene%d" % n)} for n in (1, 2, 3)],
        TapToStartScreen=ref("Canvas/TapToStart"), PausePanel=ref("Canvas/PausePanel"),
        LevelFailPanel=ref("Canvas/LevelFailPanel"), LevelCompletePanel=ref("Canvas/LevelCompletePanel"),
        LoadingPanel=ref("Canvas/LoadingPanel"), _hudSystem=ref("GameCanvas"),
        RateUsUrl="https://axestorm.example/rate")

    h2, h3 = LEVEL_HEADINGS[2], LEVEL_HEADINGS[3]

    objects = [
        obj("Directional Light", [comp("Light", color="#fff4e0", intensity=1.1, shadows=True,
                                       ambient="#5a6478")], rotation=[50, -30, 0]),
        obj("adInitialize", [comp("adInitialize", AdManagerPrefb="templates/AdManager.json")]),
        obj("AdsRelay", [comp("Relay_AdsManager")]),
        # Reports each level's start, completion and failure to the analytics service.
        obj("AnalyticsManager", [comp("AnalyticsManager")]),
        # The level's music, at the volume the menu's music slider set.
        obj("LevelMusic", [comp("AudioSource", clip="audio/music_loop.wav", loop=True, play_on_awake=True),
                           comp("MusicOnOff", IsMusic=True)]),
        obj("InGameUiHandler", [handler_component]),
        obj("GameManager", [comp("GameManager", _ingamegui=ref("InGameUiHandler"))]),
        obj("GameplayCamera", [comp("Camera", field_of_view=60, clear_color="#87b5e0"), comp("AudioListener")],
            tag="MainCamera", active=False, position=[0, 3.2, -6], rotation=[12, 0, 0]),
        # The level start points the rig at the character that plays; scenery (everything but the
        # characters and their weapons) pulls it in so the character stays in view.
        obj("CameraRig", [comp("FreeLookCamera", camera=ref("GameplayCamera"), distance=8, height=0.6,
                               y_axis_value=22, obstacle_layers=CAMERA_OBSTACLE_MASK)], active=False),
        obj("Env", children=[
            obj("Ground", [comp("MeshRenderer", mesh="Plane", color="#6a9f4b"),
                           comp("BoxCollider", size=[1, 0.2, 1], center=[0, -0.1, 0])],
                scale=[120, 1, 120]),
            mesh("Rock1", "Sphere", "#7d7d7d", position=(-9, 0.4, -4), scale=(2.2, 1.2, 1.8)),
            mesh("Rock2", "Sphere", "#8a8a8a", position=(11, 0.5, 3), scale=(2.6, 1.4, 2.0)),
            mesh("Tree1", "Cone", "#2e6b2e", position=(-14, 2.5, 12), scale=(2.5, 5, 2.5)),
            mesh("Tree2", "Cone", "#2e6b2e", position=(15, 2.5, 16), scale=(2.5, 5, 2.5)),
            mesh("Tree3", "Cone", "#2e6b2e", position=(-6, 2.5, 30), scale=(2.5, 5, 2.5)),
        ], active=False),
        obj("StartPoints", children=[obj("Start1", position=[0, 0, 0]),
                                     obj("Start2", position=[0, 0, 0], rotation=[0, h2, 0]),
                                     obj("Start3", position=[0, 0, 0], rotation=[0, h3, 0])]),
        obj("Players", children=[character(n) for n in CHARACTER_NUMBERS]),
        obj("Weapons", children=[thrown_axe(n) for n in CHARACTER_NUMBERS]),
        obj("AimMarkers", children=[aim_marker(n) for n in CHARACTER_NUMBERS]),
        obj("Missions", children=[mission1(), mission2(), mission3()]),
        cut_scenes(),
        canvas(),
        menus(),
    ]
    return {"objects": objects}


def tank_wreck():
    pieces = []
    for i, (pos, scale, color) in enumerate([
            ((0, 0.6, 0), (2.4, 1.0, 3.4), "#3d4a22"), ((0, 1.5, -0.2), (1.5, 0.7, 1.6), "#4a5a28"),
            ((0, 1.5, 1.2), (0.3, 0.3, 1.6), "#2a3318"), ((-1.25, 0.35, 0), (0.4, 0.7, 3.6), "#222222"),
            ((1.25, 0.35, 0), (0.4, 0.7, 3.6), "#222222")]):
        pieces.append(obj("Piece%d" % i, [comp("MeshRenderer", mesh="Box", color=color),
                                          comp("Rigidbody", mass=2), comp("BoxCollider")],
                          position=list(pos), scale=list(scale)))
    return obj("TankWreck", [comp("Destorypart", fX=[-1, 1], fY=[-1, 0], fZ=[-1, 1]), comp("SelfDestruct", selfdestruct_in=6)],
               pieces)


def bullet():
    return obj("Bullet", [comp("Bullet", moveSpeed=7), comp("Rigidbody", mass=0.2, use_gravity=True),
                          comp("SphereCollider", radius=0.35, is_trigger=True),
                          comp("MeshRenderer", mesh="Sphere", color="#ff4500")],
               scale=[0.5, 0.5, 0.5])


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
        "events": [{"time": 0.02, "function": "OnLand"}]}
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
            "Collapse": {"length": 2.0, "curves": [
                curve("Model", "position", [(0, (0, 0, 0)), (2.0, (0, -9, 0))]),
                curve("Model", "rotation", [(0, (0, 0, 0)), (2.0, (8, 0, 12))])]},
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


def write(relative, document):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("scenes/GamePlay.json", gameplay_scene())
    write("templates/TankWreck.json", tank_wreck())
    write("templates/Bullet.json", bullet())
    write("animation/character.json", character_controller())
    write("animation/building.json", building_controller())
    write("animation/banner.json", banner_controller())
    write("input/ThirdPersonActions.inputactions", third_person_actions())
