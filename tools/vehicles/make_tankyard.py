#!/usr/bin/env python3
"""Writes the tank yard, data/scenes/TankYard.json: a walled yard with ramps, crates and barrels
to drive round, and two tanks the player drives in turn, each with its hinged drive wheels, road
wheels, turret, engine sound, orbit camera and gun sight. Run it from the repository root after
changing the layout:

    python3 tools/vehicles/make_tankyard.py [--data DIR]

"--data DIR" writes into another content folder (the content test compares such a copy with data/).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "menus"))

from scene_data import comp, full_screen, level_sky, mesh, obj, rect, ref, ui, write_json  # noqa: E402
from ui_kit import ACCENT, DANGER, PRIMARY, back_to_menu, binding, button, check_refs, label, \
    mode_loading_panel  # noqa: E402
from models import props, tanks  # noqa: E402

ROOT = os.path.join(HERE, "..", "..", "data")

CANVAS = "TankCanvas"
CONTROLS = "VehicleControls"
LOADING = CANVAS + "/LoadingPanel"

# Wheels: the driven ones are rigid spheres of radius 0.5 hinged to the hull; their centres sit
# 0.55 below the hull's origin, so a hull at 1.05 stands on them.
WHEEL_RADIUS = 0.5
HULL_HEIGHT = 1.05
WHEEL_DROP = 0.55
TRACK_X = 1.3

# The mix at full settings: the theme (synthesised at an RMS of -20 dBFS) a little under the tanks'
# engines, whose own component sweeps their volume with speed.
MUSIC_MIX = 0.7
ENGINE_MIX = 1.0


# ---- the yard ---------------------------------------------------------------------------------------

def solid(name, kind, color, position, scale, rotation=None, collider=True):
    o = mesh(name, kind, color, position=position, scale=scale, rotation=rotation)
    if collider:
        o["components"].append(comp("BoxCollider", size=[1, 1, 1]))
    return o


def prop(name, model, position, scale, rotation=None):
    """A solid prop: its model's parts in the unit box the scale stretches, with a box collider."""
    placement = {"position": list(position), "scale": list(scale)}
    if rotation:
        placement["rotation"] = list(rotation)
    return obj(name, [comp("BoxCollider", size=[1, 1, 1])], model, **placement)


def yard():
    # A concrete yard with a tarmac lane down the middle between its painted lines, inside
    # concrete walls, on open grass that runs out to the fog.
    ground = obj("Ground", [comp("MeshRenderer", mesh="Plane", color="#9a968a", surface="Concrete"),
                            comp("BoxCollider", size=[10, 0.2, 10], center=[0, -0.1, 0])], scale=[10, 1, 10])
    outside = mesh("Outside", "Plane", "#6b7f4f", position=(0, -0.05, 0), scale=(60, 1, 60), surface="Grass")
    lane = mesh("Lane", "Box", "#b8c2c8", position=(0, 0.005, 0), scale=(8, 0.01, 60), surface="Road")
    walls = [solid("Wall%d" % i, "Box", "#a29d90", p, s) for i, (p, s) in enumerate([
        ((0, 1.5, 50), (100, 3, 1)), ((0, 1.5, -50), (100, 3, 1)),
        ((50, 1.5, 0), (1, 3, 100)), ((-50, 1.5, 0), (1, 3, 100))])]
    for w in walls:
        w["components"][0]["surface"] = "Concrete"
    # Crates and barrels are the levels' own props, each in the box its collider fills.
    crates = [prop("Crate%d" % i, props.crate("#a0703c"), (x, 0.75, z), (1.5, 1.5, 1.5), rotation=(0, h, 0))
              for i, (x, z, h) in enumerate([(8, 14, 15), (10, 15.5, 40), (-12, 20, 0), (-14, -8, 25), (18, -14, 5)])]
    barrels = [prop("Barrel%d" % i, props.barrel("#b03a2e"), (x, 0.6, z), (0.9, 0.6, 0.9))
               for i, (x, z) in enumerate([(-6, 10), (-6.8, 11.2), (5, -12), (22, 6), (-20, 2)])]
    # A low ramp to drive over and a row of cones to weave through.
    ramp = solid("Ramp", "Box", "#6f6a5e", (0, 0.35, 26), (6, 0.7, 8), rotation=(-8, 0, 0))
    cones = [mesh("Cone%d" % i, "Cone", ACCENT, position=(-20 + 5 * i, 0.4, -24), scale=(0.6, 0.8, 0.6))
             for i in range(7)]
    stripes = [mesh("Stripe%d" % i, "Box", "#e8e2c8", position=(x, 0.015, 0), scale=(0.3, 0.02, 60))
               for i, x in enumerate((-4, 4))]
    return obj("Yard", children=[outside, ground, lane] + walls + crates + barrels + [ramp] + cones + stripes)


# ---- a tank ------------------------------------------------------------------------------------------

def tank(name, vehicle_id, position, heading, paint, trim):
    """One tank. Its wheels hang from "Wheels", whose y axis points to the tank's left: left wheels
    sit at y > 0, and right wheels are turned round so that forward is a positive turn about their
    own axle, as the wheel components expect."""
    path = name
    wheels_path = path + "/Wheels"
    driven = []
    road = []
    for side, tag in ((1, "L"), (-1, "R")):
        turned = None if side > 0 else [0, 0, 180]
        for i, z in enumerate((-1.4, 1.4)):
            wname = "Drive%s%d" % (tag, i)
            # Each wheel's own y axis points outwards, so its hub cap sits at y > 0 on both sides.
            hub = mesh("Hub", "Box", trim, position=(0, 1.2, 0.3), scale=(0.25, 0.3, 0.25))
            w = obj(wname, [
                comp("MeshRenderer", mesh="RoundedCylinder", color=tanks.RUBBER),
                comp("SphereCollider", radius=WHEEL_RADIUS),
                comp("Rigidbody", mass=15, angular_drag=0.05),
                comp("HingeJoint", connected_body=ref(path), axis=[0, 1, 0]),
                comp("Wheel_Rotate_CS"),
            ], [hub], position=[-WHEEL_DROP, side * TRACK_X, z], scale=[1, 0.25, 1])
            if turned:
                w["rotation"] = turned
            driven.append(wheels_path + "/" + wname)
            # A road wheel between each drive wheel and the middle turns with it.
            r = obj("Road%s%d" % (tag, i), [comp("MeshRenderer", mesh="RoundedCylinder", color="#3d3d3d"),
                                            comp("Wheel_Sync_CS", referenceWheel=ref(wheels_path + "/" + wname))],
                    [mesh("Hub", "Box", trim, position=(0, 1.2, 0.3), scale=(0.3, 0.3, 0.3))],
                    position=[-WHEEL_DROP - 0.05, side * TRACK_X, round(z * 0.32, 3)], scale=[0.8, 0.2, 0.8])
            if turned:
                r["rotation"] = turned
            road += [w, r]
    holder = obj("Wheels", children=road, rotation=[0, 0, 90])

    # The hull and turret look like the levels' tanks (tools/models/tanks.py); the belts run
    # between this tank's own hinged wheels.
    body = tanks.hull(paint, trim, width=2.0, length=3.8, height=0.7, fender_width=2 * TRACK_X + 0.62,
                      fender_y=0.08)
    for side, tag in ((-1, "L"), (1, "R")):
        x = side * TRACK_X
        body += [
            mesh("TrackTop" + tag, "RoundedBox", tanks.TRACK, position=(x, 0.0, 0), scale=(0.5, 0.08, 4.0)),
            mesh("TrackBottom" + tag, "RoundedBox", tanks.TRACK, position=(x, -WHEEL_DROP - WHEEL_RADIUS + 0.03, 0),
                 scale=(0.5, 0.08, 3.0)),
        ]
    gun_path = path + "/Turret/Gun"
    turret = obj("Turret", children=tanks.turret(paint, trim) + [
        obj("Gun", children=tanks.gun_barrel(length=3.0) + [
            # The sight sits beside the barrel, looking where the gun points.
            obj("GunCamera", [comp("Camera", field_of_view=30, clear_color="#9cc3e6", depth=1),
                              comp("GunCamera_Control_CS", mainCamera=ref(path + "/CameraPivot/OrbitCamera"))],
                position=[0.5, 0.45, 1.3]),
        ], position=[0, 0.05, 0.9]),
    ], position=[0, 0.6, -0.2])

    pivot = obj("CameraPivot", [comp("Camera_Rotate_CS")], [
        obj("OrbitCamera", [comp("Camera", field_of_view=60, clear_color="#9cc3e6"), comp("AudioListener"),
                            comp("SelectedVehicleCamera")],
            tag="MainCamera", position=[-9, 2.8, 0], rotation=[11, 90, 0]),
    ], position=[0, 1.2, 0], rotation=[0, 270, 0])

    return obj(name, [
        comp("Rigidbody", mass=300, angular_drag=0.5),
        comp("BoxCollider", size=[2.2, 0.7, 3.8]),
        comp("VehicleId", id=vehicle_id),
        comp("TrackedVehicleDrive", forward_axis="Vehicle Drive", turn_axis="Vehicle Turn", max_speed=7,
             wheel_torque=600, drive_wheels=[ref(p) for p in driven]),
        comp("TrackedVehicleTurret", turret=ref(path + "/Turret"), gun=ref(gun_path),
             aim=ref(path + "/CameraPivot/OrbitCamera"), turn_speed=50, elevation_speed=20, min_elevation=-4, max_elevation=15),
        comp("AudioSource", clip="audio/engine_loop.wav", loop=True, spatial_blend=1, min_distance=4,
             max_distance=60),
        comp("SE_Control_CS", leftReferenceWheel=ref(wheels_path + "/DriveL0"),
             rightReferenceWheel=ref(wheels_path + "/DriveR0")),
        # The engine sets the source's volume from the wheels' speed, so the menu's sound volume
        # scales its level in the mix instead.
        comp("SoundSettingGain", Mix=ENGINE_MIX),
    ], body + [holder, turret, pivot], position=[position[0], HULL_HEIGHT, position[1]], rotation=[0, heading, 0])


# ---- the controls --------------------------------------------------------------------------------------

def vehicle_controls():
    return obj(CONTROLS, [
        comp("VehicleInputAxes"),
        comp("VehicleSelector", current_id=1, switch_axis="Vehicle Switch"),
        comp("GunCameraButton", hold_axis="Vehicle Gun Sight"),
        comp("VehicleCameraAxes", x_axis="Vehicle Look X", y_axis="Vehicle Look Y", touch_scale=0.15),
    ])


def canvas():
    def call(component, method, **argument):
        return binding(CONTROLS, component, method, **argument)

    look = ui("LookPad", [rect((0.45, 0), (1, 1)), comp("Image", color="#ffffff00"),
                          comp("TouchPad", sensitivity=1, on_value_changed=[call("VehicleCameraAxes", "SetLook")])])
    stick = ui("DriveStick", [rect((0, 0), (0, 0), (280, 300), (360, 360)), comp("Image", color="#ffffff26", corner_radius=180),
                              comp("Joystick", radius=150, handle=ref(CANVAS + "/DriveStick/Knob"),
                                   on_value_changed=[call("VehicleInputAxes", "SetDrive")])],
               [ui("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                            comp("Image", color="#ffffff70", raycast_target=False, corner_radius=75, shadow=10)])])
    sight = ui("GunSightButton", [rect((1, 0), (1, 0), (-200, 260), (220, 220)),
                                  comp("Image", color=DANGER + "c0", corner_radius=110, shadow=10),
                                  comp("HoldButton", on_state_changed=[call("GunCameraButton", "SetHeld")])],
               [label("Label", "SIGHT", (0, 0), (200, 80), font_size=48)])
    switch = button("SwitchButton", "Next tank", (-200, 520), (300, 110), [call("VehicleSelector", "Switch")],
                    color=PRIMARY, font_size=42, anchor=(1, 0))
    back = back_to_menu(LOADING)
    # Under the Back button, and on one line even on a 4:3 screen (about 1,660 canvas units wide).
    hint = label("Hint", "WASD / left stick drive  ·  mouse / right stick look  ·  right mouse, G or LT: gun sight  ·  "
                 "Tab / Y: next tank", (0, -165), (1600, 60), font_size=28, color="#2b3346", anchor=(0.5, 1))
    # The UI's own target icon: a ringed cross-hair that reads over sky and ground alike.
    reticle = ui("Reticle", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (120, 120)),
                             comp("Image", color="#ff3030e0", raycast_target=False, icon="Target")])
    loading = mode_loading_panel(LOADING)
    # The on-screen controls show for a finger only: with keys and a mouse the look pad would
    # take the right mouse button's presses for itself, and the gun sight would not come.
    on_screen = [ref(CANVAS + "/" + n) for n in ("LookPad", "DriveStick", "GunSightButton", "SwitchButton")]
    shown = comp("ShowByInputMode", touch=on_screen, keyboard_mouse=[ref(CANVAS + "/Hint")],
                 gamepad=[ref(CANVAS + "/Hint")])
    # The look pad first, so the stick and the buttons lying on top of it take their own presses.
    return ui(CANVAS, [comp("Canvas"), full_screen(), shown], [look, stick, sight, switch, back, hint, reticle, loading])


def tankyard_scene():
    scene = {"objects": [
        obj("Directional Light", [comp("Light", color="#fff1dc", intensity=1.1, shadows=True, ambient="#5d6678")],
            rotation=[48, -35, 0]),
        # The levels' sky, sky and ground fill, and fog beyond the walls.
        level_sky(),
        # The knock-down levels' theme, a little under the engines, at the menu's music volume.
        obj("Music", [comp("AudioSource", clip="audio/destroy_theme.wav", loop=True, play_on_awake=True,
                           mix_gain=MUSIC_MIX), comp("MusicOnOff", IsMusic=True)]),
        # No focus navigation here: W A S D and the pad's A drive and play, and Back has its own
        # Esc and B shortcut, so a focus would only wander onto Back and leave the scene on a press.
        yard(),
        vehicle_controls(),
        tank("TankA", 1, (0, 0), 0, "#5b6b3a", "#434f2b"),
        tank("TankB", 2, (9, -4), 0, "#8a7a55", "#6a5c3d"),
        canvas(),
    ]}
    check_refs(scene)
    return scene


def main(argv):
    root = argv[argv.index("--data") + 1] if "--data" in argv else ROOT
    write_json(root, os.path.join("scenes", "TankYard.json"), tankyard_scene())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
