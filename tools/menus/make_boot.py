#!/usr/bin/env python3
"""Writes the boot scene, data/scenes/Boot.json: the first thing a player sees while the game
starts up (its title and a loading bar in the menus' look), and the objects that set the game up
behind it (first-run coins, the ad and analytics services). Run it from the repository root:

    python3 tools/menus/make_boot.py [--data DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from ui_kit import ACCENT, check_refs, comp, full_screen, label, loading_bar, obj, rect, ref, shape, ui  # noqa: E402

ROOT = os.path.join(HERE, "..", "..", "data")
BACKGROUND = "#1b1f2a"
PANEL = "Canvas/Loading_panel"


def loading_panel():
    bar_anchor = (0.5, 0.2)
    return ui("Loading_panel", [full_screen(), comp("fake_loading", Speed=0.3, progess_bar=ref(PANEL + "/Bar"),
                                                    preloading_script=ref("Preloading"))], [
        ui("Background", [full_screen(), shape(BACKGROUND, raycast=True)]),
        ui("Title", [rect((0.5, 0.6), (0.5, 0.6), (0, 0), (1400, 220)),
                     comp("Text", text="AXESTORM", font_size=160, color=ACCENT, alignment="MiddleCenter",
                          raycast_target=False, shadow_color="#00000090")]),
        # A rounded frame with the bar inside it, as the menu's loading screens have it.
        *loading_bar(bar_anchor),
        label("Hint", "Loading\u2026", (0, 70), (1200, 60), font_size=40, color="#c8ccd6", anchor=bar_anchor),
    ], active=False)


def boot_scene():
    return {"objects": [
        obj("Main Camera", [comp("Camera", clear_color=BACKGROUND), comp("AudioListener")], tag="MainCamera",
            position=[0, 1, -10]),
        obj("Preloading", [comp("Preloading", Game_ini_coins=50, Game_dev_conns=99999, Loading_panel=ref(PANEL))]),
        ui("Canvas", [comp("Canvas"), full_screen()], [loading_panel()]),
        obj("Ads", [comp("adInitialize", AdManagerPrefb="templates/AdManager.json"), comp("AnalyticsInitialize")]),
    ]}


from scene_data import write_json as write  # noqa: E402


if __name__ == "__main__":
    # "--data DIR" writes into another content folder (a copy to try a change in).
    root = sys.argv[sys.argv.index("--data") + 1] if "--data" in sys.argv else ROOT
    scene = boot_scene()
    check_refs(scene)
    write(root, "scenes/Boot.json", scene)
