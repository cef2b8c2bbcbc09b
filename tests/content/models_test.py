#!/usr/bin/env python3
"""The shared model builders: every bone the animation moves and every anchor the game looks up
is still in each body, and every part is drawn with a mesh kind the engine knows at a real size."""
import json
import math
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TOOLS = os.path.join(ROOT, "tools")
sys.path.insert(0, os.path.join(TOOLS, "levels"))
sys.path.insert(0, TOOLS)

import characters  # noqa: E402
import enemies  # noqa: E402
from models import aircraft, figure, guns, props, tanks  # noqa: E402

CHARACTER_ANCHORS = ["Model/Hips/Torso/AxeBack", "Model/Hips/ArmR/AxeHand", "Model/Hips/ArmL/CarryHand",
                     "Model/Hips/Torso/CarryShoulder"]


def paths(o, prefix=""):
    """Every object path in the tree `o`, its own name first."""
    here = prefix + o["name"]
    yield here
    for child in o.get("children", []):
        yield from paths(child, here + "/")


def meshes(objects):
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "MeshRenderer":
                yield o, c["mesh"]
        yield from meshes(o.get("children", []))


def animated_paths(controller):
    with open(os.path.join(ROOT, "data", controller)) as f:
        clips = json.load(f)["clips"]
    return {curve["path"] for clip in clips.values() for curve in clip.get("curves", [])}


def engine_mesh_kinds():
    with open(os.path.join(ROOT, "src", "platform", "render", "mesh_renderer.cpp")) as f:
        return set(re.findall(r'\{"(\w+)", MeshKind::', f.read()))


class BodiesKeepTheirBones(unittest.TestCase):
    def test_every_character_has_the_animated_bones_and_the_anchors(self):
        wanted = animated_paths("animation/character.json") | set(CHARACTER_ANCHORS)
        self.assertIn("Model/Hips/Torso", wanted)
        for number, name in characters.CHARACTERS:
            with self.subTest(character=name):
                self.assertEqual(wanted - set(paths(characters.character_model(number))), set())

    def test_the_melee_enemy_has_the_bones_both_its_controllers_move(self):
        wanted = animated_paths(enemies.CONTROLLER) | animated_paths(enemies.PATROL_CONTROLLER)
        self.assertEqual(wanted - set(paths(enemies.brute_model())), set())

    def test_bad_sizes_and_numbers_are_named(self):
        with self.assertRaisesRegex(ValueError, "no character 5"):
            characters.character_model(5)
        with self.assertRaisesRegex(ValueError, "Shin: top 0.1 must be above bottom 0.2"):
            figure.capsule_between("Shin", "#ffffff", 0.1, 0.2, 0.2)


class PartsAreDrawable(unittest.TestCase):
    def test_every_part_uses_a_known_mesh_kind_at_a_positive_finite_size(self):
        kinds = engine_mesh_kinds()
        self.assertIn("RoundedBox", kinds)
        models = {"character %d" % n: [characters.character_model(n)] for n, _ in characters.CHARACTERS}
        models.update({"melee enemy": [enemies.brute_model()], "tank": tanks.tank_model(), "jet": aircraft.jet_model(),
                       "gun": guns.gun_model(), "fence": props.fence("#8b5a2b", 7)})
        models.update({"prop %s/%s" % key: build("#808080") for key, build in props.MODELS.items()})
        for model, objects in models.items():
            with self.subTest(model=model):
                found = list(meshes(objects))
                self.assertTrue(found)
                for o, kind in found:
                    self.assertIn(kind, kinds, o["name"])
                    for s in o.get("scale", [1, 1, 1]):
                        self.assertTrue(math.isfinite(s) and s > 0, "%s: scale %s" % (o["name"], o["scale"]))

    def test_a_prop_keeps_one_mesh_unless_its_name_and_mesh_have_a_model(self):
        cases = [("Tree3", "Cone", True), ("Pine", "Cone", True), ("Boulder2", "Sphere", True),
                 ("Tree", "Sphere", False), ("Road", "Box", False), ("Spire", "Cone", False)]
        for name, kind, modelled in cases:
            with self.subTest(prop=name, mesh=kind):
                self.assertEqual(props.prop_model(name, kind, "#808080") is not None, modelled)


class FencesKeepTheirThickness(unittest.TestCase):
    """A fence prop's model is the child of the scaled prop: what counts is each part's size and
    place once the prop's scale is applied."""

    @staticmethod
    def in_world(part, scale):
        return ([p * s for p, s in zip(part["position"], scale)], [p * s for p, s in zip(part["scale"], scale)])

    def test_posts_and_rails_keep_their_size_however_the_prop_is_stretched(self):
        for scale in ([14, 1.1, 0.2], [2, 3, 1], [0.5, 0.4, 6]):
            with self.subTest(scale=scale):
                parts = props.prop_model("Fence3", "Box", "#8b5a2b", scale)
                posts = [self.in_world(p, scale) for p in parts if p["name"].startswith("Post")]
                rails = [self.in_world(p, scale) for p in parts if p["name"].startswith("Rail")]
                self.assertGreaterEqual(len(posts), 2)
                self.assertEqual(len(rails), 2)
                for position, size in posts:
                    self.assertAlmostEqual(size[0], 0.14, places=4)
                    self.assertAlmostEqual(size[2], 0.14, places=4)
                    self.assertAlmostEqual(size[1], scale[1], places=4)
                    # Standing on the bottom of the prop's box, as the box it replaces.
                    self.assertAlmostEqual(position[1] - size[1] / 2, -scale[1] / 2, places=4)
                ends = sorted(position[0] for position, _ in posts)
                self.assertAlmostEqual(ends[0], -scale[0] / 2, places=4)
                self.assertAlmostEqual(ends[-1], scale[0] / 2, places=4)
                for _, size in rails:
                    self.assertAlmostEqual(size[0], scale[0], places=4)
                    self.assertAlmostEqual(size[1], 0.1, places=4)
                    self.assertAlmostEqual(size[2], 0.06, places=4)

    def test_a_fence_needs_a_box_and_a_positive_scale(self):
        self.assertIsNone(props.prop_model("Fence", "Cylinder", "#8b5a2b", [4, 1, 1]))
        for scale in ([4, 0, 1], [4, 1, -1], [4, float("nan"), 1]):
            with self.subTest(scale=scale), self.assertRaisesRegex(ValueError, "fence: the prop's scale"):
                props.prop_model("Fence", "Box", "#8b5a2b", scale)


if __name__ == "__main__":
    unittest.main()
