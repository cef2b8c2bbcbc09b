"""Melee enemies for the level scene: the enemy's template and animation controller, and the two
pieces a level needs to use them.

Writing the content (run from the repository root; the level generator may call write_content()):

    python3 tools/levels/enemies.py      # data/templates/MeleeEnemy.json, data/animation/melee_enemy*.json

Using it in a level (with tools/ and tools/levels/ on sys.path):

    from enemies import melee_enemy, nav_surface, nav_obstacle, patrol_spots, camera_punch_source

    level_objects = [
        nav_surface(size=(120, 120)),                    # once per scene: the ground the agents walk
        nav_obstacle("Hall", (10, 0, 20), (6, 4, 8)),    # keeps them out of a building's footprint
        melee_enemy("Brute1", (4, 0, 18)),               # chases the player from the start
        melee_enemy("Brute2", (-6, 0, 0), patrol=True),  # patrols until Space goes down
        patrol_spots([(-6, 0, 0), (6, 0, 0)]),           # once per scene when any enemy patrols
    ]

and give the gameplay camera camera_punch_source() among its components: the punch is heard on
the main camera's audio source.

How an enemy behaves: its controller starts in Idle, which asks to follow at once; it chases the
player over the navigation mesh, stops within 1.5 units and punches; every punch that lands costs
5 or 6 hit points (the bullets' damage), so a player who stands still loses. A patrolling enemy
walks between random patrol points in the x-y plane and keeps z at 0 while it walks, so put its
points (and the enemy) on the line z = 0 at ground height; it starts chasing when Space goes down.

The navigation mesh is built from every active NavMeshSource when the scene loads and again
whenever one is switched on or off, so the surface and obstacles may sit under a level's mission
root (Env, Missions/MissionN) and count once that level's play begins. An enemy placed away from
the mesh waits until it is within 5 units of it. Put enemies under their level's mission root, so
that a loss switches them off with the rest of the play objects.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import comp, mesh, obj, ref  # noqa: E402,F401
from models.figure import capsule_between  # noqa: E402
import effects  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

TEMPLATE = "templates/MeleeEnemy.json"
CONTROLLER = "animation/melee_enemy.json"
PATROL_CONTROLLER = "animation/melee_enemy_patrol.json"
ENEMY_LAYER = 12  # not in the player's ground mask, so nobody stands on an enemy's head
PUNCH_SOUND = "audio/punch.wav"
STEP_SOUND = "audio/footstep2.wav"

# The brute's colours: grey-green hide, a bone mask with red eyes, a rust-red harness and iron fists.
HIDE = "#56643f"
MASK = "#e6dcc3"
EYES = "#ff2a1a"
HARNESS = "#7c2a1c"
IRON = "#3b3d45"
TROUSERS = "#2a2622"


# ---- the figure ---------------------------------------------------------------------------------

def _mask():
    """A bone-white face plate with eye slits, two red eyes under a heavy frown, a jagged mouth
    and two curved horns."""
    return [mesh("Plate", "RoundedBox", MASK, position=(0, 0.02, 0.15), scale=(0.34, 0.3, 0.1)),
            mesh("SlitL", "RoundedBox", "#111111", position=(-0.08, 0.06, 0.2), scale=(0.11, 0.04, 0.02)),
            mesh("SlitR", "RoundedBox", "#111111", position=(0.08, 0.06, 0.2), scale=(0.11, 0.04, 0.02)),
            mesh("EyeL", "Sphere", EYES, position=(-0.08, 0.06, 0.205), scale=(0.05, 0.05, 0.03)),
            mesh("EyeR", "Sphere", EYES, position=(0.08, 0.06, 0.205), scale=(0.05, 0.05, 0.03)),
            mesh("BrowL", "RoundedBox", "#2a2a22", position=(-0.08, 0.12, 0.2), rotation=(0, 0, -20),
                 scale=(0.13, 0.035, 0.03)),
            mesh("BrowR", "RoundedBox", "#2a2a22", position=(0.08, 0.12, 0.2), rotation=(0, 0, 20),
                 scale=(0.13, 0.035, 0.03)),
            mesh("Mouth", "RoundedBox", "#2a1512", position=(0, -0.07, 0.2), scale=(0.16, 0.05, 0.02))] + \
        [mesh("Tooth%d" % i, "Wedge", MASK, position=(x, -0.06, 0.212), rotation=(90, 0, 0), scale=(0.03, 0.01, 0.035))
         for i, x in enumerate((-0.05, 0.05))] + \
        [mesh("HornL", "Cone", MASK, position=(-0.2, 0.22, 0), rotation=(0, 0, 35), scale=(0.1, 0.26, 0.1)),
         mesh("HornR", "Cone", MASK, position=(0.2, 0.22, 0), rotation=(0, 0, -35), scale=(0.1, 0.26, 0.1))]


def _arm(name, side):
    """A long, thick arm ending in an iron fist below the knee line."""
    return obj(name, position=[0.55 * side, 0.3, 0.05], children=[
        capsule_between("Upper", HIDE, 0.06, -0.4, 0.26),
        capsule_between("Fore", HIDE, -0.3, -0.66, 0.23),
        mesh("Cuff", "RoundedCylinder", HARNESS, position=(0, -0.62, 0), scale=(0.3, 0.05, 0.3)),
        mesh("Fist", "Sphere", IRON, position=(0, -0.82, 0), scale=(0.34, 0.34, 0.34)),
        mesh("Knuckles", "RoundedBox", IRON, position=(0, -0.84, 0.12), scale=(0.26, 0.12, 0.14)),
    ])


def _leg(name, side):
    return obj(name, position=[0.2 * side, 0, 0], children=[
        capsule_between("Thigh", TROUSERS, 0.06, -0.38, 0.3),
        capsule_between("Leg", TROUSERS, -0.3, -0.64, 0.26),
        mesh("Boot", "RoundedBox", IRON, position=(0, -0.7, 0.06), scale=(0.32, 0.16, 0.44))])


def brute_model():
    """The enemy's "Model" tree: a hunched, wide brute about 2 units tall. The controller moves
    Model/Hips (bob), Hips/Torso, Torso/ArmL, Torso/ArmR, Hips/LegL and Hips/LegR."""
    return obj("Model", children=[
        obj("Hips", position=[0, 0.78, 0], children=[
            mesh("Belt", "RoundedBox", HARNESS, position=(0, 0.02, 0), scale=(0.74, 0.2, 0.46)),
            mesh("Buckle", "RoundedBox", IRON, position=(0, 0.02, 0.23), scale=(0.16, 0.14, 0.04)),
            obj("Torso", position=[0, 0.1, 0], rotation=[12, 0, 0], children=[
                mesh("Chest", "RoundedBox", HIDE, position=(0, 0.38, 0), scale=(0.95, 0.72, 0.55)),
                mesh("Belly", "Sphere", HIDE, position=(0, 0.18, 0.12), scale=(0.8, 0.5, 0.45)),
                mesh("Strap", "RoundedBox", HARNESS, position=(0, 0.4, 0.28), rotation=(0, 0, 40), scale=(0.14, 0.95, 0.04)),
                mesh("PadL", "Cone", IRON, position=(-0.52, 0.8, 0), scale=(0.22, 0.25, 0.22)),
                mesh("PadR", "Cone", IRON, position=(0.52, 0.8, 0), scale=(0.22, 0.25, 0.22)),
                mesh("ShoulderL", "Sphere", IRON, position=(-0.52, 0.66, 0), scale=(0.34, 0.22, 0.34)),
                mesh("ShoulderR", "Sphere", IRON, position=(0.52, 0.66, 0), scale=(0.34, 0.22, 0.34)),
                obj("Head", position=[0, 0.86, 0.12], children=[
                    mesh("Skull", "Sphere", HIDE, scale=(0.36, 0.34, 0.36))] + _mask()),
                _arm("ArmL", -1),
                _arm("ArmR", 1),
            ]),
            _leg("LegL", -1),
            _leg("LegR", 1),
        ]),
    ])


# ---- the template -------------------------------------------------------------------------------

def template():
    """The melee enemy: the brute, its navigation agent, its step sound, a collider that shows
    sparks where it is struck and the animator whose states carry the enemy behaviours; the punch
    clip calls EnemyPunch.Punch."""
    return obj("MeleeEnemy", [
        comp("Animator", controller=CONTROLLER),
        comp("NavMeshAgent", speed=3.0, acceleration=10, angular_speed=360, stopping_distance=1.0, radius=0.5,
             height=2.0),
        comp("AudioSource", clip=STEP_SOUND, play_on_awake=False, spatial_blend=1, min_distance=2, max_distance=30),
        comp("CapsuleCollider", center=[0, 1.0, 0], radius=0.45, height=2.0),
        effects.strike_sparks(),  # as on the targets
        comp("EnemyPunch", reach=2.0),
    ], [brute_model()], layer=ENEMY_LAYER)


def _keys(*pairs):
    return [[t, list(v)] for t, v in pairs]


def _curve(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": _keys(*pairs)}


def controller(patrol_first=False):
    """The enemy's graph: Idle → Follow (isFollowing) ↔ Attack (AttackMode); Patrol → Idle when
    isPatrolling goes false. The patrol variant starts in Patrol with isPatrolling set."""
    torso, arm_l, arm_r = "Model/Hips/Torso", "Model/Hips/Torso/ArmL", "Model/Hips/Torso/ArmR"
    leg_l, leg_r, hips = "Model/Hips/LegL", "Model/Hips/LegR", "Model/Hips"
    clips = {
        "Idle": {"length": 2.0, "loop": True, "curves": [
            _curve(torso, "rotation", (0, (12, 0, 0)), (1, (16, 0, 0)), (2, (12, 0, 0))),
            _curve(arm_l, "rotation", (0, (0, 0, -6)), (1, (0, 0, -10)), (2, (0, 0, -6))),
            _curve(arm_r, "rotation", (0, (0, 0, 6)), (1, (0, 0, 10)), (2, (0, 0, 6)))]},
        "Walk": {"length": 0.8, "loop": True, "curves": [
            _curve(leg_l, "rotation", (0, (30, 0, 0)), (0.4, (-30, 0, 0)), (0.8, (30, 0, 0))),
            _curve(leg_r, "rotation", (0, (-30, 0, 0)), (0.4, (30, 0, 0)), (0.8, (-30, 0, 0))),
            _curve(arm_l, "rotation", (0, (-28, 0, 0)), (0.4, (28, 0, 0)), (0.8, (-28, 0, 0))),
            _curve(arm_r, "rotation", (0, (28, 0, 0)), (0.4, (-28, 0, 0)), (0.8, (28, 0, 0))),
            _curve(hips, "position", (0, (0, 0.78, 0)), (0.2, (0, 0.84, 0)), (0.4, (0, 0.78, 0)),
                   (0.6, (0, 0.84, 0)), (0.8, (0, 0.78, 0)))]},
        # A wind-up, the blow straight ahead at 0.4 s (when EnemyPunch hits) and the recovery.
        "Punch": {"length": 0.9, "loop": True, "curves": [
            _curve(arm_r, "rotation", (0, (0, 0, 0)), (0.25, (35, 0, 20)), (0.4, (-95, 0, 0)), (0.9, (0, 0, 0))),
            _curve(arm_l, "rotation", (0, (-20, 0, 0)), (0.4, (10, 0, 0)), (0.9, (-20, 0, 0))),
            _curve(torso, "rotation", (0, (12, 0, 0)), (0.25, (10, 20, 0)), (0.4, (22, -25, 0)), (0.9, (12, 0, 0)))],
            "events": [{"time": 0.4, "function": "Punch"}]},
    }
    follow = {"name": "Follow", "clip": "Walk", "behaviours": ["FollowBehavior"],
              "transitions": [{"to": "Attack", "conditions": [{"parameter": "AttackMode", "mode": "true"}],
                               "duration": 0.1}]}
    attack = {"name": "Attack", "clip": "Punch",
              "behaviours": ["AttachBehaviour", {"type": "SoundBehaviour", "punchSound": PUNCH_SOUND}],
              "transitions": [{"to": "Follow", "conditions": [{"parameter": "AttackMode", "mode": "false"}],
                               "duration": 0.1}]}
    idle = {"name": "Idle", "clip": "Idle", "behaviours": ["IdleBehavior"],
            "transitions": [{"to": "Follow", "conditions": [{"parameter": "isFollowing", "mode": "true"}],
                             "duration": 0.15}]}
    patrol = {"name": "Patrol", "clip": "Walk", "behaviours": [{"type": "PatrolBehavior", "speed": 2}],
              "transitions": [{"to": "Idle", "conditions": [{"parameter": "isPatrolling", "mode": "false"}],
                               "duration": 0.15}]}
    return {
        "parameters": [{"name": "isFollowing", "type": "bool"}, {"name": "AttackMode", "type": "bool"},
                       {"name": "isPatrolling", "type": "bool", "default": patrol_first}],
        "clips": clips,
        "layers": [{"name": "Base", "default_state": "Patrol" if patrol_first else "Idle",
                    "states": [idle, follow, attack, patrol]}],
    }


# ---- what levels place ----------------------------------------------------------------------------

def melee_enemy(name, position, heading=0, patrol=False, speed=None, reach=None, active=None):
    """A MeleeEnemy instance at a world position (its feet), facing `heading` degrees.
    patrol: start in the patrol state (needs patrol_spots() in the scene); speed: the navigation
    agent's chase speed (3 by default; the player sprints at about 5); reach: how far a punch
    lands (2 by default, above the 1.5 at which the enemy stops)."""
    if not isinstance(name, str) or not name or "/" in name:
        raise ValueError("melee_enemy: the name must be non-empty text without '/', got %r" % (name,))
    if len(position) != 3:
        raise ValueError("melee_enemy %s: position must be (x, y, z), got %r" % (name, position))
    inst = {"template": TEMPLATE, "name": name, "position": [float(v) for v in position],
            "rotation": [0, float(heading), 0]}
    if active is not None:
        inst["active"] = bool(active)
    components = []
    if patrol:
        components.append(comp("Animator", controller=PATROL_CONTROLLER))
    if speed is not None:
        if speed < 0:
            raise ValueError("melee_enemy %s: speed must not be negative, got %r" % (name, speed))
        components.append(comp("NavMeshAgent", speed=speed))
    if reach is not None:
        components.append(comp("EnemyPunch", reach=reach))
    if components:
        inst["components"] = components
    return inst


def nav_surface(size=(120, 120), position=(0, 0, 0), name="NavSurface", cell_size=0.3):
    """The walkable ground of the navigation mesh: a flat rectangle size[0] by size[1] at a
    position (use the ground's), with the build settings of the scene (one per scene)."""
    if len(size) != 2 or min(size) <= 0:
        raise ValueError("nav_surface: size must be two positive lengths (x, z), got %r" % (size,))
    return obj(name, [
        comp("NavMeshSource", shape="Plane", size=[float(size[0]), 0, float(size[1])]),
        comp("NavMeshSettings", agent_radius=0.5, agent_height=2.0, cell_size=cell_size, cell_height=0.1),
    ], position=[float(v) for v in position])


def nav_obstacle(name, position, size):
    """A box (centred at position, size (x, y, z)) cut out of the navigation mesh, such as a
    building's footprint; agents walk around it."""
    if len(size) != 3 or min(size) <= 0:
        raise ValueError("nav_obstacle %s: size must be three positive lengths, got %r" % (name, size))
    return obj(name, [comp("NavMeshSource", shape="Box", size=[float(v) for v in size], area="NotWalkable")],
               position=[float(v) for v in position])


def patrol_spots(points, name="PatrolSpots", parent_path=""):
    """The scene's patrol point holder (tag "PatrolSpots") with one child per point; parent_path is
    the scene path of the object it is put under ("" for a root)."""
    if not points:
        raise ValueError("patrol_spots: at least one patrol point is needed")
    if any(len(p) != 3 for p in points):
        raise ValueError("patrol_spots: every point is (x, y, z), got %r" % (points,))
    base = (parent_path.rstrip("/") + "/" if parent_path else "") + name
    children = [obj("Spot%d" % (i + 1), position=[float(v) for v in p]) for i, p in enumerate(points)]
    return obj(name, [comp("PatrolSpots", patrolPoints=[ref("%s/Spot%d" % (base, i + 1))
                                                        for i in range(len(points))])],
               children, tag="PatrolSpots")


def camera_punch_source():
    """The audio source the punch plays on: put it on the gameplay camera (tag "MainCamera")."""
    return comp("AudioSource", play_on_awake=False)


# ---- writing --------------------------------------------------------------------------------------

def _write(relative, value):
    path = os.path.join(DATA, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def write_content():
    """Writes the enemy's template and its two controllers under data/."""
    _write(TEMPLATE, template())
    _write(CONTROLLER, controller())
    _write(PATROL_CONTROLLER, controller(patrol_first=True))


if __name__ == "__main__":
    write_content()
