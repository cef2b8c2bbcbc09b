#!/usr/bin/env python3
"""The level files' reader: every fault a level author can make stops the generator with a
message naming the file and the key, and a good set of files comes back in number order."""
import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "levels"))
sys.path.insert(0, TOOLS)

from level_files import LevelFileError, load_levels  # noqa: E402

GOOD = {
    "mission": {"kind": "reach", "text": "Reach the tower"},
    "camera": 0,
    "start": {"position": [0, 0, 0]},
    "ground": {"color": "#6a9f4b", "size": [100, 100]},
    "objects": [{"kind": "trigger", "name": "Goal", "position": [0, 0, 30], "MissionCompletePoint": True}],
}


def level(**changes):
    data = copy.deepcopy(GOOD)
    data.update(changes)
    return data


def away(number, **changes):
    """A level on its own ground, clear of level 1's."""
    return level(start={"position": [0, 0, 300 * number]}, **changes)


class LevelFolder(unittest.TestCase):
    def load(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, data in files.items():
                with open(os.path.join(folder, name), "w") as f:
                    f.write(data if isinstance(data, str) else json.dumps(data))
            return load_levels(folder)

    def refused(self, files, *parts):
        with self.assertRaises(LevelFileError) as caught:
            self.load(files)
        for part in parts:
            self.assertIn(part, str(caught.exception))
        return str(caught.exception)

    def test_levels_come_in_number_order_with_defaults_filled_in(self):
        levels = self.load({"level10.json": away(10), "level2.json": away(2, second_punch=True),
                            "level1.json": level()} | {"level%d.json" % n: away(n) for n in range(3, 10)})
        self.assertEqual([lv["number"] for lv in levels], list(range(1, 11)))
        self.assertEqual(levels[0]["start"]["heading"], 0)  # the camera's direction
        self.assertEqual(levels[0]["player"], {"jump": 1.2, "hit_points": 500})
        self.assertTrue(levels[1]["second_punch"])
        self.assertFalse(levels[0]["objects"][0]["IsActiveOhterObject"])

    def test_each_fault_names_the_file_and_the_key(self):
        step = {"kind": "trigger", "name": "Step", "IsActiveOhterObject": True, "NextObj": "Nowhere"}
        cases = [
            ("a gap", {"level1.json": level(), "level3.json": away(3)}, ["level2.json", "missing"]),
            ("bad JSON", {"level1.json": "{\"camera\": 0,"}, ["level1.json", "not valid JSON"]),
            ("unknown key", {"level1.json": level(colour="#fff")}, ["level1.json", "\"colour\""]),
            ("missing key", {"level1.json": {k: v for k, v in GOOD.items() if k != "camera"}},
             ["level1.json", "\"camera\""]),
            ("wrong type", {"level1.json": level(player={"hit_points": "lots"})}, ["level1.json.player.hit_points"]),
            ("unknown kind", {"level1.json": level(objects=[{"kind": "castle", "name": "C"}])},
             ["level1.json.objects[0].kind", "castle"]),
            ("entry key", {"level1.json": level(objects=[{"kind": "building", "name": "B", "color": "#ffffff"}])},
             ["level1.json.objects[0] (building \"B\")", "\"height\""]),
            ("dangling name", {"level1.json": level(objects=[step])}, ["objects[0].NextObj", "Nowhere"]),
            ("twice the name", {"level1.json": level(objects=GOOD["objects"] * 2)}, ["objects[1]", "Goal"]),
            ("carry without object", {"level1.json": level(objects=[
                {"kind": "trigger", "name": "Pick", "Carry": True}])}, ["objects[0].Carry", "CarryObj"]),
            ("scene event on a complete point", {"level1.json": level(objects=[
                {"kind": "trigger", "name": "Gate", "MissionCompletePoint": True, "scene_event": "GameWon"}])},
             ["objects[0].scene_event"]),
            ("unknown scene event", {"level1.json": level(objects=[
                {"kind": "trigger", "name": "Gate", "scene_event": "Win"}])}, ["(trigger \"Gate\").scene_event", "GameWon"]),
            ("bad HUD item", {"level1.json": level(hud={"on": ["Minimap"]})}, ["level1.json.hud.on[0]", "Minimap"]),
            ("bad plane", {"level1.json": level(objects=[{"kind": "boomerang", "name": "Lamp", "mesh": "Sphere",
                                                          "color": "#ffcc33", "oscillator": {"orbitalPlane": "XX"}}])},
             ["oscillator.orbitalPlane", "XZ"]),
            ("unknown surface", {"level1.json": level(objects=[{"kind": "prop", "name": "Path", "mesh": "Plane",
                                                              "color": "#555555", "surface": "Tarmac"}])},
             ["(prop \"Path\").surface", "Road"]),
            ("overlapping grounds", {"level1.json": level(), "level2.json": level(start={"position": [50, 0, 0]})},
             ["level2.json.ground", "level1.json"]),
            ("shared ground elsewhere", {"level1.json": level(),
                                         "level2.json": away(2, ground={"same_as": 1})}, ["level2.json.ground.same_as"]),
            ("shared ground with a colour", {"level1.json": level(),
                                             "level2.json": level(ground={"same_as": 1, "color": "#000000"})},
             ["level2.json.ground", "same_as"]),
            ("opening after 5", {"level1.json": level()} | {"level%d.json" % n: away(n) for n in range(2, 6)} |
             {"level6.json": away(6, cut_scenes={"opening": {"length": 2, "keys": [[0, [0, 1, 0], [0, 0, 1]],
                                                                                   [2, [0, 1, 0], [0, 0, 1]]]}})},
             ["level6.json.cut_scenes.opening"]),
            ("bad cut-scene key", {"level1.json": level(cut_scenes={"opening": {"length": 2, "keys": [
                [0, [0, 1], [0, 0, 1]], [2, [0, 1, 0], [0, 0, 1]]]}})}, ["level1.json.cut_scenes.opening.keys[0][1]"]),
        ]
        for label, files, parts in cases:
            with self.subTest(label):
                self.refused(files, *parts)


class Generator(unittest.TestCase):
    def test_a_bad_level_file_stops_the_generator_with_its_name(self):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as data:
            with open(os.path.join(folder, "level1.json"), "w") as f:
                json.dump(level(objects=[{"kind": "tank"}]), f)
            run = subprocess.run([sys.executable, os.path.join(TOOLS, "levels", "make_gameplay.py"),
                                  "--levels", folder, "--data", data], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("level1.json.objects[0] (tank \"?\")", run.stderr)
            self.assertFalse(os.listdir(data))

    def test_a_fence_that_cannot_be_built_stops_the_generator_with_its_file_and_name(self):
        fence = {"kind": "prop", "name": "Fence1", "mesh": "Box", "color": "#8b5a2b", "scale": [6, 0, 0.2]}
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as data:
            with open(os.path.join(folder, "level1.json"), "w") as f:
                json.dump(level(ground=dict(GOOD["ground"], props=[fence])), f)
            run = subprocess.run([sys.executable, os.path.join(TOOLS, "levels", "make_gameplay.py"),
                                  "--levels", folder, "--data", data], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertIn("level1.json: prop \"Fence1\": fence: the prop's scale", run.stderr)
            self.assertFalse(os.listdir(data))

    def test_an_eleventh_level_is_one_more_element_of_every_per_level_list(self):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as data:
            levels_dir = os.path.join(TOOLS, "levels", "levels")
            for name in os.listdir(levels_dir):
                if name.endswith(".json"):
                    with open(os.path.join(levels_dir, name)) as src, open(os.path.join(folder, name), "w") as dst:
                        dst.write(src.read())
            count = len([n for n in os.listdir(folder) if n.startswith("level")])
            with open(os.path.join(folder, "level%d.json" % (count + 1)), "w") as f:
                json.dump(away(40, second_punch=True), f)
            subprocess.run([sys.executable, os.path.join(TOOLS, "levels", "make_gameplay.py"),
                            "--levels", folder, "--data", data], check=True)
            with open(os.path.join(data, "scenes", "GamePlay.json")) as f:
                scene = json.load(f)
            handler = next(c for o in scene["objects"] if o["name"] == "InGameUiHandler" for c in o["components"])
            for key in ("MissionThings", "Missions", "MissionsText", "PlayerStartPos", "MyCutScenes"):
                self.assertEqual(len(handler[key]), count + 2, key)
            self.assertEqual(handler["Missions"][-1], {"ref": "Missions/Mission%d" % (count + 1)})
            self.assertEqual(handler["MissionsText"][-1], "Reach the tower")
            players = next(o for o in scene["objects"] if o["name"] == "Players")["children"]
            controller = next(c for c in players[0]["components"] if c["type"] == "ThirdPersonController")
            self.assertIn(count + 1, controller["SecondPunchLevels"])


if __name__ == "__main__":
    unittest.main()
