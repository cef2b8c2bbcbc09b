#!/usr/bin/env python3
"""Writes the free-roam scene, data/scenes/FreeRoam.json, and its character's animation controller:
an open meadow with props, a lookout tower and a ring of standing stones to walk to, and the touch
character played from an on-screen stick, a swipe area that turns the orbiting camera and a Run
button. Run it from the repository root after changing the layout:

    python3 tools/freeroam/make_freeroam.py [--data DIR]

"--data DIR" writes into another content folder (the content test compares such a copy with data/).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
sys.path.insert(0, os.path.join(HERE, "..", "menus"))

from characters import OUTFITS, character_model  # noqa: E402
from make_gameplay import character_controller  # noqa: E402
from scene_data import comp, full_screen, level_sky, mesh, obj, rect, ref, ui  # noqa: E402
from ui_kit import ACCENT, PLAY, back_to_menu, button, check_refs, label, mode_loading_panel  # noqa: E402

ROOT = os.path.join(HERE, "..", "..", "data")

PLAYER_LAYER = 8
# The camera is pulled in front of scenery, never in front of the character itself.
CAMERA_OBSTACLE_MASK = 0xffffffff & ~(1 << PLAYER_LAYER)

HERO = "Hero"
CANVAS = "FreeRoamCanvas"
STICK = CANVAS + "/MoveJoystick"
SWIPE = CANVAS + "/SwipeArea"
LOADING = CANVAS + "/LoadingPanel"

# "Run" of the character's action set is bound to the pad's left trigger and left shift; the
# on-screen button stands in for the shift key, so holding it is holding one of Run's own controls.
RUN_CONTROL = "<Keyboard>/leftShift"

# The theme is synthesised at an RMS of -20 dBFS, as the levels play it: nothing else sounds here.
MUSIC_MIX = 1.0


# ---- the meadow ---------------------------------------------------------------------------------

def solid(name, kind, color, position, scale, collider_size=None, center=(0, 0, 0), **props):
    """A prop the character bumps into: its mesh and a box around it."""
    o = mesh(name, kind, color, position=position, scale=scale, **props)
    o["components"].append(comp("BoxCollider", size=list(collider_size or (1, 1, 1)), center=list(center)))
    return o


def tree(name, x, z, height=4.0):
    trunk = height * 0.45
    return obj(name, position=[x, 0, z], children=[
        solid("Trunk", "Cylinder", "#7a5230", (0, trunk / 2, 0), (0.45, trunk, 0.45)),
        mesh("Crown", "Cone", "#2f6b2f", position=(0, trunk + height * 0.3, 0), scale=(2.4, height * 0.7, 2.4)),
    ])


def rock(name, x, z, size):
    return solid(name, "Sphere", "#8a8d91", (x, size * 0.3, z), (size, size * 0.6, size * 0.9))


def crate(name, x, z, heading=0):
    return solid(name, "Box", "#a0703c", (x, 0.5, z), (1, 1, 1), rotation=(0, heading, 0))


def lookout_tower():
    """A wooden lookout on four legs with a roof and a flag: the far point worth walking to."""
    legs = [solid("Leg%d" % i, "Box", "#6b4a2b", (x, 3, z), (0.35, 6, 0.35))
            for i, (x, z) in enumerate([(-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6)])]
    return obj("LookoutTower", position=[22, 0, 30], rotation=[0, 20, 0], children=legs + [
        solid("Deck", "Box", "#8b6239", (0, 6.1, 0), (4, 0.3, 4)),
        mesh("Rail", "Box", "#6b4a2b", position=(0, 6.8, 1.9), scale=(4, 0.15, 0.15)),
        mesh("Roof", "Cone", "#9b3d2a", position=(0, 8.3, 0), scale=(5.2, 2, 5.2)),
        mesh("Pole", "Cylinder", "#dddddd", position=(0, 10.2, 0), scale=(0.08, 2, 0.08)),
        mesh("Flag", "Box", ACCENT, position=(0.55, 10.8, 0), scale=(1, 0.6, 0.05)),
    ])


def standing_stones():
    """A ring of tall stones around a flat altar: the near point worth walking to."""
    stones = []
    for i in range(7):
        a = 2 * math.pi * i / 7
        x, z = round(5 * math.sin(a), 3), round(5 * math.cos(a), 3)
        stones.append(solid("Stone%d" % i, "Box", "#9a9a8e", (x, 1.4, z), (1.1, 2.8, 0.6),
                            rotation=(0, round(math.degrees(a), 2), 0)))
    stones.append(solid("Altar", "Box", "#7d7d72", (0, 0.35, 0), (2.2, 0.7, 1.2)))
    return obj("StandingStones", position=[-24, 0, -14], children=stones)


def meadow():
    trees = [tree("Tree%d" % i, x, z, h) for i, (x, z, h) in enumerate([
        (-8, 12, 4.5), (-14, 20, 5.5), (6, 18, 4), (14, 8, 5), (-30, 6, 6), (30, -8, 5.5), (12, -20, 4.5),
        (-6, -26, 5), (38, 22, 6), (-40, 30, 5), (0, 40, 6.5), (-20, -36, 4.5)])]
    rocks = [rock("Rock%d" % i, x, z, s) for i, (x, z, s) in enumerate([
        (5, 8, 1.4), (-4, -9, 2.2), (18, -4, 1.2), (-16, 4, 1.8), (26, 14, 2.6)])]
    crates = [crate("Crate%d" % i, x, z, h) for i, (x, z, h) in enumerate([(3, -5, 10), (4.2, -5.3, 35), (3.6, -5.1, 0)])]
    crates[2]["position"][1] = 1.5  # stacked on the other two
    ground = obj("Ground", [comp("MeshRenderer", mesh="Plane", color="#6f9a4a", surface="Grass"),
                            comp("BoxCollider", size=[10, 0.2, 10], center=[0, -0.1, 0])], scale=[12, 1, 12])
    # Open country past the meadow's edge, a little lower, out to the fog; nothing to walk on.
    country = mesh("Country", "Plane", "#6b7f4f", position=(0, -0.05, 0), scale=(60, 1, 60), surface="Grass")
    # A trodden path to the lookout, and a paved floor inside the ring of stones.
    path = [mesh("Path%d" % i, "Box", "#b89b6a", position=(x, 0.01, z), scale=(2.2, 0.02, 4), rotation=(0, h, 0),
                 surface="Road")
            for i, (x, z, h) in enumerate([(2, 5, 30), (5, 9, 30), (9, 15, 35), (13, 20, 35), (17, 25, 40)])]
    paving = mesh("Paving", "Cylinder", "#a8a496", position=(-24, 0.01, -14), scale=(11, 0.02, 11), surface="Concrete")
    return obj("Meadow", children=[country, ground] + path + [paving] + trees + rocks + crates +
               [lookout_tower(), standing_stones()])


# ---- the character and its camera -----------------------------------------------------------------

def hero_models():
    """Every character's model; the one chosen in the menu is shown, under the name "Model"."""
    numbers = sorted(OUTFITS)
    models = [character_model(number) for number in numbers]
    for number, model in zip(numbers, models):
        if number != 1:
            model.update(name="Model%d" % number, active=False)
    return models


def hero():
    models = hero_models()
    return obj(HERO, [
        comp("Rigidbody", mass=70, constraints="FreezeRotation"),
        comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.35, height=1.8),
        comp("PlayerInput", actions="input/CaldrexInputAction.inputactions", default_scheme="Keyboard&Mouse",
             default_map="Player"),
        comp("Animator", controller="animation/free_look_character.json"),
        comp("PlayerControllerWithFreeLookCamera", _joystickInput=ref(STICK)),
        comp("PlayerInputsWithFreeLookCamera"),
        comp("MobileDisableAutoSwitchControls", playerInput=ref(HERO)),
        comp("SelectedCharacterModel", Models=[ref(HERO + "/" + model["name"]) for model in models]),
    ], models + [obj("CameraTarget", position=[0, 1.45, 0])],
        tag="Player", layer=PLAYER_LAYER, position=[0, 0.02, 0])


def camera_rig():
    return obj("CameraRig", [
        comp("FreeLookCamera", follow=ref(HERO), camera=ref("FreeRoamCamera"), distance=7, height=1.5,
             y_axis_value=18, obstacle_layers=CAMERA_OBSTACLE_MASK),
        # The rig's "Mouse X" and "Mouse Y" come from the swipe area.
        comp("MobileLookInputFeeder", _touchInput=ref(SWIPE)),
    ])


def free_look_controller():
    """Idle, walk and run of the level characters: "Speed" blends idle into walking, and while
    "isPlayerRunning" holds it blends into running instead."""
    clips = character_controller()["clips"]
    # The level characters' footstep events are for their own controller, which plays the sound.
    clips = {name: {k: v for k, v in clips[name].items() if k != "events"} for name in ("Idle", "Walk", "Run")}

    def locomotion(name, moving, other, running):
        return {"name": name, "blend_tree": {"parameter": "Speed", "children": [
            {"clip": "Idle", "threshold": 0}, {"clip": moving, "threshold": 0.8}]},
            "transitions": [{"to": other, "duration": 0.15,
                             "conditions": [{"parameter": "isPlayerRunning", "mode": "true" if running else "false"}]}]}

    return {
        "parameters": [{"name": "Speed", "type": "float"}, {"name": "isPlayerRunning", "type": "bool"}],
        "clips": clips,
        "layers": [{"name": "Base", "default_state": "Walking", "states": [
            locomotion("Walking", "Walk", "Running", True),
            locomotion("Running", "Run", "Walking", False),
        ]}],
    }


# ---- the on-screen controls -------------------------------------------------------------------------

def controls():
    # Drawn in order: the swipe area first, so the stick and the buttons lie on top of it and take
    # their own presses.
    swipe = ui("SwipeArea", [rect((0.42, 0), (1, 1)), comp("Image", color="#ffffff00"), comp("UITouchPanel")])
    stick = ui("MoveJoystick", [rect((0, 0), (0, 0), (300, 300), (360, 360)), comp("Image", color="#ffffff30", corner_radius=180),
                                comp("UIVirtualJoystick", _joystickContainerRectTransform=ref(STICK),
                                     _joystickHandleRectTransform=ref(STICK + "/Handle"),
                                     _joystickHandleObject=ref(STICK + "/Handle"), _joystickMovementRange=110)], [
        ui("Ring", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (120, 120)),
                    comp("Image", color="#ffffff40", raycast_target=False, corner_radius=60)]),
        ui("Handle", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                      comp("Image", color="#ffffffa0", raycast_target=False, corner_radius=75, shadow=10)]),
    ])
    run = ui("RunButton", [rect((1, 0), (1, 0), (-260, 240), (240, 240)),
                           comp("Image", color=PLAY + "c0", corner_radius=120, shadow=10),
                           comp("OnScreenButton", control_path=RUN_CONTROL)],
             [label("Label", "RUN", (0, 0), (220, 100), font_size=64)])
    back = back_to_menu(LOADING)
    hint = ui("Hint", [rect((0.5, 1), (0.5, 1), (0, -60), (1100, 70)), comp("Image", color="#00000070",
                                                                         raycast_target=False, corner_radius=20)],
              [label("Text", "Stick: walk      Right side: look around      RUN or Shift: run", (0, 0), (1080, 60),
                     font_size=34)])
    loading = mode_loading_panel(LOADING)
    return ui(CANVAS, [comp("Canvas"), full_screen()], [swipe, stick, run, back, hint, loading])


def freeroam_scene():
    scene = {"objects": [
        obj("Directional Light", [comp("Light", color="#fff4e0", intensity=1.15, shadows=True, ambient="#5a6478")],
            rotation=[50, -30, 0]),
        # The levels' sky, sky and ground fill, and fog that lifts the far country into the horizon.
        level_sky(),
        # The carrying levels' calm theme, at the menu's music volume.
        obj("Music", [comp("AudioSource", clip="audio/carry_theme.wav", loop=True, play_on_awake=True,
                           mix_gain=MUSIC_MIX), comp("MusicOnOff", IsMusic=True)]),
        obj("FreeRoamCamera", [comp("Camera", field_of_view=60, clear_color="#8fbde6"), comp("AudioListener")],
            tag="MainCamera", position=[0, 3, -7], rotation=[15, 0, 0]),
        # No focus navigation here: W A S D and the pad's A drive and play, and Back has its own
        # Esc and B shortcut, so a focus would only wander onto Back and leave the scene on a press.
        meadow(),
        hero(),
        camera_rig(),
        controls(),
    ]}
    check_refs(scene)
    return scene


from scene_data import write_json as write  # noqa: E402


def main(argv):
    root = argv[argv.index("--data") + 1] if "--data" in argv else ROOT
    write(root, "scenes/FreeRoam.json", freeroam_scene())
    write(root, "animation/free_look_character.json", free_look_controller())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
