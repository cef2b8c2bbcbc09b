#!/usr/bin/env python3
"""Writes the main menu scene, data/scenes/MainMenu.json, and the turning stand of its character
selection, data/animation/menu_stand.json. Run it from the repository root after changing the
layout:

    python3 tools/menus/make_mainmenu.py [--data DIR]

The menu is a stack of full-screen panels on one canvas (main, privacy policy, level selection,
character selection, reward store, loading); the pop-ups that sit over a panel (not enough coins,
the reward's congratulations, the "no ads" notice) have a canvas of their own above it, so the
keyboard and the pad only move between the pop-up's buttons while one is up. Each panel lists its
buttons with the natural first choice first: that is where the focus lands when the panel opens.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
sys.path.insert(0, HERE)

from characters import CHARACTERS, character_model  # noqa: E402
from ui_kit import (ACCENT, BACKDROP, CARD, DANGER, GOLD, LOCKED, MUTED, NEUTRAL, PLAY, PRIMARY,  # noqa: E402
                    RADIUS, SHADOW, STORE, TEXT, backdrop, back_shortcut, binding, button, check_refs, comp,
                    full_screen, icon, image, label, loading_bar, obj, padlock, rect, ref, set_active, shape, ui)

ROOT = os.path.join(HERE, "..", "..", "data")

LEVEL_COUNT = 10
# Levels pay 700 to 899 coins the first time and a new player starts with 50: the second
# character is one first win away, the last one takes a few.
PRICES = {1: 0, 2: 500, 3: 1200, 4: 2000}
BLURBS = {1: "Steady and sure. Never misses a catch.",
          2: "Quick on her feet, quicker with the axe.",
          3: "Keeps watch over the woods. Throws far.",
          4: "Hits hard, stands firm, fears nothing."}
# Coins paid by each daily reward video, in the order the slots open during a day.
REWARD_VALUES = [50, 100, 150, 200, 300]

MORE_GAMES_URL = "https://axestorm.example/more-games"
RATE_US_URL = "https://axestorm.example/rate"

CANVAS = "Canvas"
POPUPS = "Popups"
MAIN = CANVAS + "/MainPanel"
PRIVACY = CANVAS + "/PrivacyPolicyPanel"
LEVELS = CANVAS + "/LevelSelectionPanel"
CHARACTERS_PANEL = CANVAS + "/CharacterSelectionPanel"
STORE_PANEL = CANVAS + "/RewardStorePanel"
LOADING = CANVAS + "/LevelLoadingPanel"
NOT_ENOUGH = POPUPS + "/NotEnoughCoinsPanel"
CONGRATS = POPUPS + "/CongratsPanel"
NO_ADS = POPUPS + "/NoAdsNotice"
CAMERA = "Main Camera"
STAGE = "CharacterStage"

CLIPS = {"ClickSound": "audio/click1.wav", "buy_sound": "audio/buy.wav", "Play_btn": "audio/play.wav",
         "back_sound": "audio/back.wav", "slide_btn": "audio/slide.wav", "locked": "audio/locked.wav"}


# ---- sounds and handler calls ---------------------------------------------------------------------

def menu(method, **argument):
    return binding("MainMenuUI", "MainMenuUIHandler", method, **argument)


def sound(message):
    """One of the click sounds, played by PlayFx on the main camera."""
    return binding(CAMERA, "PlayFx", message)


def click(clip):
    """A click sound of the button's own choosing, through the menu's Clicked."""
    return menu("Clicked", argument="Asset", asset_path=clip)


def switch(off, on, message="PlayClickSound"):
    """Panel changes the menu handler has no operation for: the old panel off, the new one on, then the sound."""
    return [set_active(off, False), set_active(on, True), sound(message)]


def panel(path, children, active=False, color=BACKDROP, components=()):
    return ui(path.rsplit("/", 1)[1], [full_screen()] + list(components), [backdrop(color=color)] + children,
              active=active)


def title(text, y=400, font_size=90):
    return label("Title", text, (0, y), (1000, 130), font_size=font_size, color=ACCENT)


def back_button(bindings, position=(200, -100), text="Back", anchor=(0, 1)):
    """Back, kept to a corner of the screen (the top left unless told): a narrower screen keeps it whole."""
    return button("Back", text, position, (260, 100), bindings, color=NEUTRAL, font_size=44,
                  extra_components=[back_shortcut()], icon_kind="Back", anchor=anchor)


def card(name, position, size, children=(), color=CARD):
    return image(name, position, size, color, children=list(children), radius=RADIUS * 1.4, shadow=SHADOW * 1.5)


# ---- main panel -----------------------------------------------------------------------------------

def volume_row(name, text, y, component):
    path = MAIN + "/Settings/" + name
    return ui(name, [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                          anchored_position=[0, y], size_delta=[900, 80], pivot=[0.5, 0.5])], [
        icon("Icon", text, (-440, 0), 48, color=MUTED),
        label("Caption", text, (-290, 0), (220, 70), font_size=44, color=MUTED, alignment="MiddleLeft"),
        ui("Slider", [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                           anchored_position=[90, 0], size_delta=[560, 36], pivot=[0.5, 0.5]),
                      shape("#0d1220", radius=18, raycast=True),
                      comp("Slider", min_value=0, max_value=1, value=0.5,
                           fill_rect=ref(path + "/Slider/Fill"), handle_rect=ref(path + "/Slider/Handle"),
                           on_value_changed=[binding(path + "/Slider", component, "OnSliderChange")]),
                      comp(component)], [
            ui("Fill", [full_screen(), shape(ACCENT, radius=18)]),
            ui("Handle", [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                               anchored_position=[0, 0], size_delta=[48, 48], pivot=[0.5, 0.5]),
                          shape(TEXT, radius=24, shadow=8)]),
        ]),
    ])


def main_panel():
    sound_path = MAIN + "/SoundToggle/"
    return panel(MAIN, [
        label("Title", "AXESTORM", (0, 375), (1000, 180), font_size=160, color=ACCENT),
        label("Tagline", "Throw it. Catch it. Bring them down.", (0, 250), (1000, 60), font_size=44, color=MUTED),
        button("Play", "PLAY", (0, 105), (560, 150), [menu("PlayButtonClicked"), sound("PlayClickSound")],
               color=PLAY, font_size=80, icon_kind="Play"),
        # The two extra modes open their own scenes through a plain loading panel.
        button("TankYard", "Tank yard", (-600, 105), (360, 120), open_mode("TankYard"), color=NEUTRAL, font_size=44),
        button("FreeRoam", "Free roam", (600, 105), (360, 120), open_mode("FreeRoam"), color=NEUTRAL, font_size=44),
        button("Characters", "Characters", (-290, -55), (520, 120),
               [menu("CharacterButtonPressed")] + switch(MAIN, CHARACTERS_PANEL), color=PRIMARY),
        button("RewardStore", "Daily rewards", (290, -55), (520, 120), switch(MAIN, STORE_PANEL), color=STORE),
        card("Settings", (0, -220), (1000, 170), [
            volume_row("Music", "Music", 38, "MusicSensitivity"),
            volume_row("Sound", "Sound", -42, "SoundSensitivity"),
        ]),
        # The corner buttons keep to the screen's corners, so a narrower screen (4:3) keeps them
        # whole. Picture quality under the sound: each press steps Low, Medium, High; the label
        # shows the one in use, measured on first start.
        button("Quality", "Quality: High", (-180, -220), (300, 100),
               [binding(MAIN + "/Quality", "QualitySetting", "NextQuality"), click("audio/click2.wav")],
               color=NEUTRAL, font_size=32, anchor=(1, 1),
               extra_components=[comp("QualitySetting", Label=ref(MAIN + "/Quality/Label"))]),
        # One place for sound on and off: each button hides itself and shows the other.
        ui("SoundToggle", [comp("RectTransform", anchor_min=[1, 1], anchor_max=[1, 1],
                                anchored_position=[-180, -100], size_delta=[300, 100], pivot=[0.5, 0.5])], [
            button("SoundOff", "Sound: on", (0, 0), (300, 100),
                   [menu("SoundOff"), set_active(sound_path + "SoundOff", False),
                    set_active(sound_path + "SoundOn", True), click("audio/click2.wav")],
                   color=NEUTRAL, font_size=40, icon_kind="Sound"),
            button("SoundOn", "Sound: off", (0, 0), (300, 100),
                   [menu("SoundOn"), set_active(sound_path + "SoundOn", False),
                    set_active(sound_path + "SoundOff", True), click("audio/click2.wav")],
                   color=DANGER, font_size=40, icon_kind="Sound", active=False),
        ]),
        # The bottom row keeps above the ad banner, however tall the screen.
        button("Privacy", "Privacy", (-380, 150), (340, 90), [menu("PrivacyButtonClicked"), click("audio/click3.wav")],
               color=NEUTRAL, font_size=40, anchor=(0.5, 0)),
        button("RateUs", "Rate us", (0, 150), (340, 90), [menu("RateUsCLicked"), click("audio/click3.wav")],
               color=NEUTRAL, font_size=40, anchor=(0.5, 0)),
        button("MoreGames", "More games", (380, 150), (340, 90), [menu("MoregameCLicked"), click("audio/click3.wav")],
               color=NEUTRAL, font_size=40, anchor=(0.5, 0)),
        button("Exit", "Exit", (200, -100), (260, 100), [click("audio/click3.wav"), menu("ExitClicked")],
               color=DANGER, font_size=44, anchor=(0, 1)),
    ], active=True)


PRIVACY_TEXT = (
    "Axestorm keeps your progress on this device only: the levels you have unlocked, your coins, "
    "the heroes you own and your volume settings.\n\n"
    "The game shows ads. The ad service may use an advertising identifier of your device to choose "
    "them; on iPhone you are asked first. Reward videos are always your choice.\n\n"
    "The game reports which levels are started, finished or failed, without your name or any "
    "contact details, so that we can make the levels better.\n\n"
    "Deleting the game deletes everything it stored.")


def privacy_panel():
    return panel(PRIVACY, [
        title("Privacy policy"),
        card("Page", (0, -30), (1400, 640), [
            label("Text", PRIVACY_TEXT, (0, -10), (1300, 580), font_size=38, color=TEXT, alignment="UpperLeft"),
        ]),
        back_button([menu("BackOfPrivacyPressed")]),
    ])


# ---- level selection ------------------------------------------------------------------------------

BOTTOM_ROW = 145  # canvas units from the screen's bottom to the centre of a bottom corner's button


def level_position(n):
    column, row = (n - 1) % 5, (n - 1) // 5
    return (-600 + 300 * column, 130 - 280 * row)


def level_buttons():
    """Each level's playable button, then its locked twin in the same place; level selection shows one."""
    buttons = []
    for n in range(1, LEVEL_COUNT + 1):
        x, y = level_position(n)
        buttons.append(button("Level%d" % n, str(n), (x, y), (240, 220),
                              [menu("LevelButtonPressed", argument="Int", int_value=n)], color=PRIMARY,
                              font_size=110, children=[label("Caption", "LEVEL", (0, 80), (220, 40), font_size=30,
                                                             color="#d6e4ff")]))
        buttons.append(button("Level%dLocked" % n, "", (x, y), (240, 220), [menu("LockedButtonPressed")],
                              color=LOCKED, children=[padlock("Padlock", (0, 20), 1.1),
                                                      label("Number", str(n), (0, -70), (220, 50), font_size=40,
                                                            color="#8b93a7")], active=False))
    return buttons


def level_selection_panel():
    grid = LEVELS + "/Grid/"
    # Element 0 of both lists belongs to no level.
    selection = comp("LevelSelection", UnlockButtons=[None] + [ref(grid + "Level%d" % n) for n in range(1, LEVEL_COUNT + 1)],
                     LockedButtons=[None] + [ref(grid + "Level%dLocked" % n) for n in range(1, LEVEL_COUNT + 1)])
    return panel(LEVELS, [
        title("Choose a level"),
        ui("Grid", [full_screen()], level_buttons()),
        label("Hint", "Finish a level to unlock the next one", (0, -290), (900, 60), font_size=40, color=MUTED),
        # The bottom corners' buttons keep above the ad banner, however tall the screen.
        button("Characters", "Characters", (-340, BOTTOM_ROW), (420, 100), switch(LEVELS, CHARACTERS_PANEL),
               color=STORE, font_size=44, anchor=(1, 0)),
        back_button([menu("BackOfLevelSelectionPressed")], position=(220, BOTTOM_ROW), anchor=(0, 0)),
    ], components=[selection])


# ---- character selection --------------------------------------------------------------------------

# The information card keeps to the screen's left edge, its centre INFO_X from it; the stage fills
# the middle of the screen.
INFO_X = 290
INFO = (0, 0.5)


def centred(name, position, size, components=(), children=(), anchor=(0.5, 0.5)):
    x, y = position
    return ui(name, [comp("RectTransform", anchor_min=list(anchor), anchor_max=list(anchor),
                          anchored_position=[x, y], size_delta=list(size), pivot=[0.5, 0.5])] + list(components),
              children)


def tag(text, color):
    return centred("Tag", (INFO_X, 230), (240, 64), [shape(color, radius=32)],
                   [label("Text", text, (0, 0), (240, 64), font_size=34)], anchor=INFO)


def character_info(number, name):
    """What character selection shows for one character on the card at the left: name and blurb,
    and either the price with a buy button (Locked) or the play button (Unlocked)."""
    path = CHARACTERS_PANEL + "/Chars/Char%d" % number
    locked = ui("Locked", [full_screen()], [
        button("Buy", "Buy", (INFO_X, -240), (440, 120),
               [binding(CHARACTERS_PANEL, "CharacterSelection", "BuyCharacterClicked", argument="Object",
                        object_value=ref(path + "/Locked/Price/Amount")), sound("buyClickSound")],
               color=PLAY, font_size=56, anchor=INFO),
        centred("Price", (INFO_X, -100), (480, 70), anchor=INFO, children=[
            label("Caption", "Price", (-165, 0), (160, 70), font_size=40, color=MUTED, alignment="MiddleLeft"),
            # The purchase reads the price from this label, so it holds the number alone.
            label("Amount", str(PRICES[number]), (15, 0), (170, 70), font_size=56, color=GOLD, alignment="MiddleRight"),
            label("Unit", "coins", (185, 0), (120, 70), font_size=40, color=MUTED, alignment="MiddleLeft"),
        ]),
        tag("LOCKED", DANGER),
    ])
    unlocked = ui("Unlocked", [full_screen()], [
        button("Select", "Play", (INFO_X, -240), (440, 120),
               [binding(CHARACTERS_PANEL, "CharacterSelection", "Car_selected")], color=PLAY, font_size=56,
               anchor=INFO),
        label("Owned", "You own this hero", (INFO_X, -100), (480, 70), font_size=40, color=MUTED, anchor=INFO),
        tag("OWNED", PLAY),
    ])
    return ui("Char%d" % number, [full_screen(),
                                  comp("locked_unlocked", CHar_number=number, Locked=ref(path + "/Locked"),
                                       Unlocked=ref(path + "/Unlocked"))], [
        # The buy or play button first: the focus lands on it when the panel opens.
        locked, unlocked,
        label("Name", name, (INFO_X, 140), (480, 100), font_size=80, anchor=INFO),
        label("Blurb", BLURBS[number], (INFO_X, 25), (440, 120), font_size=36, color=MUTED, anchor=INFO),
    ], active=False)


def no_character_info():
    """Slot 0 belongs to no character; it shows only while no choice is stored (after a full reset)."""
    return ui("NoCharacter", [full_screen()], [
        label("Hint", "Pick a hero with the arrows", (INFO_X, 60), (440, 160), font_size=48, color=MUTED,
              anchor=INFO)],
        active=False)


def character_selection_panel():
    chars = CHARACTERS_PANEL + "/Chars/"
    numbers = [n for n, _ in CHARACTERS]
    selection = comp("CharacterSelection", NotEnoughCoinsPanel=ref(NOT_ENOUGH), loading_panal=ref(LOADING),
                     Chars=[ref(chars + "NoCharacter")] + [ref(chars + "Char%d" % n) for n in numbers],
                     Player_chars_models=[ref(STAGE + "/NoCharacter")] + [ref(STAGE + "/Character%d" % n)
                                                                           for n in numbers])
    # No backdrop: the stage shows through, and only the top bar and the card are drawn over it.
    return ui("CharacterSelectionPanel", [full_screen(), selection], [
        ui("TopBar", [rect((0, 1), (1, 1), (0, -70), (0, 140)), shape("#0d1220cc")]),
        image("InfoCard", (INFO_X, 10), (540, 700), "#1f2840e6", anchor=INFO, radius=RADIUS * 1.4, shadow=SHADOW * 1.5),
        ui("Chars", [full_screen()], [no_character_info()] + [character_info(n, name) for n, name in CHARACTERS]),
        button("Next", ">", (520, 40), (140, 180), [binding(CHARACTERS_PANEL, "CharacterSelection", "next_btn_press"),
                                                    sound("slideplayClickSound")], color=NEUTRAL, font_size=100),
        button("Previous", "<", (-195, 40), (140, 180),
               [binding(CHARACTERS_PANEL, "CharacterSelection", "prev_btn_press"), sound("slideplayClickSound")],
               color=NEUTRAL, font_size=100),
        label("Title", "Choose your hero", (0, -70), (720, 110), font_size=72, color=ACCENT, anchor=(0.5, 1)),
        centred("Coins", (-240, -70), (360, 100), anchor=(1, 1), children=[
            icon("Coin", "Coin", (-130, 0), 60, GOLD),
            centred("Amount", (40, 0), (260, 80), [
                comp("Text", text="0", font_size=56, color=GOLD, alignment="MiddleLeft", raycast_target=False),
                comp("coins_info", coin_text=ref(CHARACTERS_PANEL + "/Coins/Amount"))]),
        ]),
        back_button([menu("BackOfCharacterSelectionPressed")], position=(200, -70)),
    ], active=False)


# ---- reward store ---------------------------------------------------------------------------------

def reward_slot(i, value):
    """One daily slot: a card with its day and value, and over it the button whose children are
    the claimed mark (child 0) and the locked mark (child 1)."""
    x = -640 + 320 * i
    face = ui("Face", [full_screen()], [
        label("Day", "Reward %d" % (i + 1), (0, 125), (260, 50), font_size=36, color=MUTED),
        icon("Coin", "Coin", (0, 40), 90, GOLD),
        label("Value", str(value), (0, -50), (260, 80), font_size=72, color=GOLD),
        label("Unit", "coins", (0, -100), (260, 40), font_size=34, color=MUTED),
        label("Watch", "Watch video", (0, -145), (260, 40), font_size=34, color=TEXT),
    ])
    claimed = ui("Claimed", [full_screen(), shape("#1e7d46", radius=RADIUS)], [
        label("Text", "Claimed", (0, -30), (260, 60), font_size=44),
        label("Value", "+%d" % value, (0, 50), (260, 70), font_size=56, color="#c8f7d8"),
    ], active=False)
    locked = ui("Locked", [full_screen(), shape("#161c2c", radius=RADIUS)], [
        padlock("Padlock", (0, 30), 1.0),
        label("Value", "%d coins" % value, (0, -50), (260, 50), font_size=40, color="#8b93a7"),
        label("Text", "Later today", (0, -110), (260, 50), font_size=34, color="#8b93a7"),
    ], active=False)
    return ui("Slot%d" % (i + 1), [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                                        anchored_position=[x, 40], size_delta=[280, 340], pivot=[0.5, 0.5])], [
        image("Card", (0, 0), (280, 340), CARD, radius=RADIUS, shadow=SHADOW),
        face,
        ui("Button", [full_screen(), comp("Image", color="#ffffff00"),
                      comp("Button", on_click=[binding(STORE_PANEL, "StoreScript", "WatchVideo", argument="Int",
                                                       int_value=i), click("audio/click2.wav")])],
           [claimed, locked]),
    ])


def reward_store_panel():
    slots = STORE_PANEL + "/Slots/"
    # The result label's component sits on the panel ahead of the store's, so it steps first each
    # frame: it shows the outcome in words and leaves it to the store waiting for it.
    return ui("RewardStorePanel", [full_screen(), comp("ShowReward", Result=ref(STORE_PANEL + "/Result")),
                                   comp("StoreScript",
                                                       VideoAdsButtons=[ref(slots + "Slot%d/Button" % (i + 1))
                                                                        for i in range(len(REWARD_VALUES))],
                                                       Rewardvalue=REWARD_VALUES, congratsPanel=ref(CONGRATS),
                                                       NoAds=ref(NO_ADS),
                                                       CoinsText=ref(STORE_PANEL + "/Balance/Amount"),
                                                       CongoCoinsText=ref(CONGRATS + "/Card/Message"))], [
        backdrop(),
        title("Daily rewards"),
        label("Subtitle", "Watch a video to claim each reward. New rewards every day.", (0, 300), (1600, 60),
              font_size=40, color=MUTED),
        ui("Slots", [full_screen()], [reward_slot(i, v) for i, v in enumerate(REWARD_VALUES)]),
        ui("Balance", [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                            anchored_position=[0, -220], size_delta=[900, 80], pivot=[0.5, 0.5])], [
            label("Caption", "Reward coins:", (-120, 0), (420, 80), font_size=44, color=MUTED, alignment="MiddleRight"),
            # Written after each paid reward; until then it shows this.
            label("Amount", "\u2014", (260, 0), (300, 80), font_size=56, color=GOLD, alignment="MiddleLeft"),
        ]),
        ui("Result", [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                           anchored_position=[0, -295], size_delta=[1100, 60], pivot=[0.5, 0.5]),
                      comp("Text", text="", font_size=36, color=MUTED, alignment="MiddleCenter", raycast_target=False)]),
        back_button(switch(STORE_PANEL, MAIN, "backClickSound"), position=(220, BOTTOM_ROW), anchor=(0, 0)),
    ], active=False)


# ---- pop-ups --------------------------------------------------------------------------------------

def popup(path, heading, message, buttons, message_name="Message", active=False):
    return ui(path.rsplit("/", 1)[1], [full_screen()], [
        backdrop("Dim", "#000000b0"),
        card("Card", (0, 0), (900, 520), [
            label("Heading", heading, (0, 170), (840, 100), font_size=72, color=ACCENT),
            label(message_name, message, (0, 40), (820, 120), font_size=44),
        ] + buttons),
    ], active=active)


def popups():
    return ui(POPUPS, [comp("Canvas", sort_order=20), full_screen()], [
        popup(NOT_ENOUGH, "Not enough coins", "Finish levels to earn more coins.", [
            button("Close", "Close", (0, -160), (360, 110), [set_active(NOT_ENOUGH, False), sound("backClickSound")],
                   color=NEUTRAL, extra_components=[back_shortcut()])]),
        popup(CONGRATS, "Congratulations!", "", [
            button("OK", "OK", (0, -160), (360, 110), [binding(STORE_PANEL, "StoreScript", "OK"),
                                                       sound("PlayClickSound")],
                   color=PLAY, extra_components=[comp("ButtonShortcut", keys=["Escape", "Backspace"],
                                                      gamepad_buttons=["buttonEast"])])]),
        # Hidden by the store two seconds after it shows; it takes no presses.
        ui("NoAdsNotice", [comp("RectTransform", anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5],
                                anchored_position=[0, -380], size_delta=[1100, 110], pivot=[0.5, 0.5]),
                           shape("#000000d0", radius=RADIUS)], [
            label("Text", "No reward: watch the whole video to earn it", (0, 0), (1060, 100), font_size=44,
                  color=TEXT)], active=False),
    ])


# ---- loading --------------------------------------------------------------------------------------

MODE_LOADING = CANVAS + "/ModeLoadingPanel"


def open_mode(scene):
    return [sound("PlayClickSound"), set_active(MODE_LOADING, True),
            binding(MODE_LOADING, "LoadingIngame", "LoadScene", argument="Text", text_value=scene)]


def mode_loading_panel():
    """Loads the tank yard or free roam: the level's own loading panel, named by the button."""
    return ui("ModeLoadingPanel", [full_screen(), comp("LoadingIngame", LoadingBar=ref(MODE_LOADING + "/Bar"))], [
        backdrop("Background"),
        label("Text", "Loading...", (0, -180), (800, 70), font_size=48, color=MUTED, anchor=(0.5, 0.5)),
    ] + loading_bar(), active=False)


def loading_panel():
    return ui("LevelLoadingPanel", [full_screen(), comp("LoadingMainMenu", LoadingBar=ref(LOADING + "/Bar"))], [
        backdrop("Background"),
        label("Title", "AXESTORM", (0, 150), (1400, 200), font_size=140, color=ACCENT),
        label("Text", "Loading...", (0, -180), (800, 70), font_size=48, color=MUTED, anchor=(0.5, 0.5)),
    ] + loading_bar(), active=False)


# ---- the 3D stage ---------------------------------------------------------------------------------

STAND_SECONDS = 8.0


def stage():
    """Where character selection shows the chosen character: a lit pedestal in front of the menu
    camera, each character on its own turntable (only the one on show is active)."""
    def turning(number):
        return obj("Character%d" % number, [comp("Animator", controller="animation/menu_stand.json")], [
            obj("Turntable", children=[character_model(number)], rotation=[0, 200, 0]),
        ], active=False)

    return obj(STAGE, children=[
        obj("Floor", [comp("MeshRenderer", mesh="Plane", color="#222b42")], scale=[60, 1, 60], position=[0, -0.01, 0]),
        obj("BackWall", [comp("MeshRenderer", mesh="Box", color="#1b2338")], position=[0, 6, 9], scale=[60, 12, 0.2]),
        obj("Pedestal", [comp("MeshRenderer", mesh="Cylinder", color="#2c3858")], position=[0, 0.1, 0],
            scale=[1.4, 0.1, 1.4]),
        obj("PedestalRim", [comp("MeshRenderer", mesh="Cylinder", color=ACCENT)], position=[0, 0.05, 0],
            scale=[1.52, 0.05, 1.52]),
        obj("NoCharacter", active=False),
    ] + [turning(n) for n, _ in CHARACTERS], position=[0.63, 0, 0])


def stand_controller():
    """A slow full turn of the turntable, looping, with a little breathing of the body."""
    t = STAND_SECONDS
    torso = "Turntable/Model/Hips/Torso"
    return {
        "clips": {"Turn": {"length": t, "loop": True, "curves": [
            {"path": "Turntable", "property": "rotation",
             "keys": [[0, [0, 200, 0]], [t, [0, 560, 0]]]},
            {"path": torso, "property": "position",
             "keys": [[0, [0, 0.35, 0]], [t / 4, [0, 0.37, 0]], [t / 2, [0, 0.35, 0]], [3 * t / 4, [0, 0.37, 0]],
                      [t, [0, 0.35, 0]]]},
        ]}},
        "layers": [{"name": "Base", "states": [{"name": "Turn", "clip": "Turn"}]}],
    }


# ---- the scene --------------------------------------------------------------------------------------

def mainmenu_scene():
    canvas = ui(CANVAS, [comp("Canvas"), full_screen()], [
        main_panel(), privacy_panel(), level_selection_panel(), character_selection_panel(), reward_store_panel(),
        loading_panel(),
        mode_loading_panel(),
    ])
    objects = [
        obj(CAMERA, [comp("Camera", clear_color=BACKDROP, field_of_view=40),
                     comp("AudioListener"),
                     comp("AudioSource", play_on_awake=False),
                     comp("PlayFx", **CLIPS),
                     comp("MusicOnOff", IsMusic=False)],
            tag="MainCamera", position=[0, 1.75, -5.3], rotation=[8, 0, 0]),
        obj("Directional Light", [comp("Light", color="#fff4e0", intensity=1.2, shadows=True, ambient="#46506a")],
            rotation=[45, -30, 0]),
        obj("Music", [comp("AudioSource", clip="audio/menu_theme.wav", loop=True, play_on_awake=True),
                      comp("MusicOnOff", IsMusic=True)]),
        # Ads: the manager spawned at boot serves; a menu started on its own spawns one.
        obj("adInitialize", [comp("adInitialize", AdManagerPrefb="templates/AdManager.json")]),
        obj("MainMenuUI", [comp("MainMenuUIHandler", MainMneuPanel=ref(MAIN), PrivacyPolicy=ref(PRIVACY),
                                CharacterSelectionPanel=ref(CHARACTERS_PANEL), LevelSelectionPanel=ref(LEVELS),
                                LoadingPanel=ref(LOADING), MoreGamesUrl=MORE_GAMES_URL, RateUsUrl=RATE_US_URL),
                           comp("Main_menu")]),
        obj("EventSystem", [comp("FocusNavigation")]),
        stage(),
        # The pop-ups come first: their close buttons' shortcuts then take Escape before the back
        # button of the panel underneath does.
        popups(),
        canvas,
    ]
    return {"objects": objects}


from scene_data import write_json as write  # noqa: E402


if __name__ == "__main__":
    # "--data DIR" writes into another content folder (a copy to try a change in).
    root = sys.argv[sys.argv.index("--data") + 1] if "--data" in sys.argv else ROOT
    scene = mainmenu_scene()
    check_refs(scene)
    write(root, "scenes/MainMenu.json", scene)
    write(root, "animation/menu_stand.json", stand_controller())
