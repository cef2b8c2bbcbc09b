/*
 * Drives the main menu's button handlers and the two volume sliders, and checks what they leave in
 * the store, in GameData and on screen. Panels and the sound recorder write into one shared event
 * list, so a single comparison covers which panels switched, in what order, and where the sound
 * fell between them. Tests set the store, flags and keys first, then build the menu and run one
 * frame for its start. The list is cleared before the action under test, so only that action's
 * events are compared.
 */
#include <functional>

#include "game/menus/MainMenuUIHandler.hpp"
#include "game/menus/MusicSensitivity.hpp"
#include "game/menus/SoundSensitivity.hpp"
#include "menu_stage.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/kits/ads_facade.hpp"
#include "platform/ui/slider.hpp"

using namespace platform;

namespace {

// Notes its object's switches into a shared list ("Main on", "Loading off"…), so a test sees
// the order in which panels were switched, and what GameData held when a panel came on.
struct PanelWatch : Component {
    std::vector<std::string>* events = nullptr;
    // Stays -1 until the panel is first enabled, so a panel that never came on cannot pass for one
    // that saw a real level.
    int level_at_enable = -1;
    void on_enable() override {
        // Copied at the moment of enabling, because a check made after the handler returns could
        // not tell whether the level was set before or after the panel came on.
        level_at_enable = GameData::LevelNo;
        if (events) events->push_back(game_object().name() + " on");
    }
    void on_disable() override {
        if (events) events->push_back(game_object().name() + " off");
    }
};

struct MainMenuTest : menu_test::MenuTest {
    std::vector<std::string> events;
    GameObject* main = nullptr;
    GameObject* privacy = nullptr;
    GameObject* characters = nullptr;
    GameObject* levels = nullptr;
    GameObject* loading = nullptr;
    MainMenuUIHandler* menu = nullptr;

    // The engine outlives this list and still switches the panels off as it goes.
    ~MainMenuTest() override {
        // The recorder sits on the camera and holds a pointer to the same list, so it is detached
        // along with the panel watches.
        sounds->also = nullptr;
        for (PanelWatch* watch : engine.find_objects_of_type<PanelWatch>(true)) watch->events = nullptr;
    }

    GameObject* panel(const char* name, bool active) {
        auto& p = object(name, nullptr, active);
        // The list is attached only after the component has been added, so an enable during the
        // adding itself is not noted.
        p.add_component<PanelWatch>().events = &events;
        return &p;
    }
    // The menu as its scene has it, panels in the states the editor left them; its start runs at
    // the next frame.
    void make_menu() {
        // From here on sounds land in the same list as the panel switches, which is what lets a
        // test compare their order.
        sounds->also = &events;
        main = panel("Main", true);
        privacy = panel("Privacy", false);
        characters = panel("Characters", false);
        levels = panel("Levels", false);
        loading = panel("Loading", true);
        // The handler's panels and links are assigned after it is added, so they must all be in
        // place before the first frame runs its start.
        menu = &object("Menu").add_component<MainMenuUIHandler>();
        menu->MainMneuPanel = main;
        menu->PrivacyPolicy = privacy;
        menu->CharacterSelectionPanel = characters;
        menu->LevelSelectionPanel = levels;
        menu->LoadingPanel = loading;
        menu->RateUsUrl = "https://rate.example";
        menu->MoreGamesUrl = "https://more.example";
        // Drops whatever building the panels noted. It also matters when a test builds a second
        // menu, as the list is shared by both.
        events.clear();
    }
    // Start, then forget what it switched.
    void started_menu() {
        // One frame is enough for the start to run. Tests that depend on stored values or keys
        // must set them before this call.
        make_menu();
        frames();
        events.clear();
    }
};

TEST_F(MainMenuTest, StartOpensTheMainPanelAndTurnsLoadingOff) {
    make_menu();
    // The main panel is built open, so it is closed here to make its opening a change that the
    // watch can note.
    main->set_active(false);
    events.clear();
    frames();
    EXPECT_EQ(events, (std::vector<std::string>{"Main on", "Loading off"}));
    EXPECT_FALSE(levels->active_self());
}

TEST_F(MainMenuTest, StartAfterTheNextButtonOpensLevelSelectionOnceAndClearsTheFlag) {
    // Set before the menu's first frame, because the start reads it; the base fixture has put it
    // back to false for every test.
    InGameUiHandler::IsFromInGame = true;
    make_menu();
    frames();
    EXPECT_EQ(events, (std::vector<std::string>{"Main off", "Levels on", "Loading off"}));
    EXPECT_FALSE(InGameUiHandler::IsFromInGame) << "the flag serves one start";

    // The following start (after the home button, which sets no flag) opens the main panel.
    make_menu();
    main->set_active(false);
    events.clear();
    frames();
    EXPECT_TRUE(main->active_self());
}

TEST_F(MainMenuTest, FreshStoreGivesBothVolumesOneHalfInStoreAndGameData) {
    // Any value other than one half would do: with the fixture's own 0.5 the checks below would
    // pass even if the start never wrote to GameData.
    GameData::MusicSen = GameData::SoundSen = 0.9f;
    started_menu();
    // The fallback of -1 shows up if the key is missing, so this proves that the value was really
    // stored.
    EXPECT_FLOAT_EQ(prefs().get_float("MusicSen", -1), 0.5f);
    EXPECT_FLOAT_EQ(prefs().get_float("SoundSen", -1), 0.5f);
    EXPECT_FLOAT_EQ(GameData::MusicSen, 0.5f);
    EXPECT_FLOAT_EQ(GameData::SoundSen, 0.5f);
}

TEST_F(MainMenuTest, StoredVolumesAreKeptAndCopiedIntoGameData) {
    // Two different values, so that a mix-up between the music and sound keys would fail.
    prefs().set_float("MusicSen", 0.2f);
    prefs().set_float("SoundSen", 0.8f);
    started_menu();
    EXPECT_FLOAT_EQ(prefs().get_float("MusicSen"), 0.2f);
    EXPECT_FLOAT_EQ(GameData::MusicSen, 0.2f);
    EXPECT_FLOAT_EQ(GameData::SoundSen, 0.8f);
}

// One build and key combination; the name becomes the test's suffix and the last field says
// whether the stored progress must be gone afterwards.
struct ResetCase {
    const char* name;
    bool development_build;
    bool key_d;
    bool wiped;
};

class MainMenuFullReset : public MainMenuTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(MainMenuFullReset, DKeyWipesTheStoreOnlyInADevelopmentBuild) {
    const ResetCase& c = GetParam();
    engine.services().set_development_build(c.development_build);
    prefs().set_int("Total_coins", 740);
    prefs().set_int("Levels", 4);
    prefs().set_float("MusicSen", 0.3f);
    GameData::CharacterSelected = 3;
    // Pressed with no frame in between, so the key goes down in the same frame in which the menu
    // starts.
    if (c.key_d) input::Keyboard::of(engine).press("D");
    started_menu();

    std::vector<std::string> keys;
    for (const auto& entry : prefs().entries()) keys.push_back(entry.key);
    if (c.wiped) {
        // The wipe comes before the volumes are set up: the old 0.3 is gone, and both volume keys
        // are created again at one half. The list is compared in order, so the entries are
        // expected sorted by key.
        EXPECT_EQ(keys, (std::vector<std::string>{"MusicSen", "SoundSen"}));
        EXPECT_FLOAT_EQ(prefs().get_float("MusicSen"), 0.5f);
        EXPECT_EQ(GameData::CharacterSelected, 3) << "GameData keeps its values";
    } else {
        // SoundSen was not stored by the test; the start adds it as a missing volume, while the
        // stored MusicSen stays at 0.3.
        EXPECT_EQ(keys, (std::vector<std::string>{"Levels", "MusicSen", "SoundSen", "Total_coins"}));
        EXPECT_FLOAT_EQ(prefs().get_float("MusicSen"), 0.3f);
    }
    // Only the normal build with the key pressed expects the line, once; a wipe, or a start
    // without the key, logs nothing of the kind.
    EXPECT_EQ(log_count("Full reset key D ignored: not a development build"),
              c.key_d && !c.development_build ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Builds, MainMenuFullReset,
                         ::testing::Values(ResetCase{"DevelopmentWithD", true, true, true},
                                           ResetCase{"NormalWithD", false, true, false},
                                           ResetCase{"DevelopmentWithoutD", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, DHeldFromAnEarlierFrameIsNoReset) {
    engine.services().set_development_build(true);
    prefs().set_int("Total_coins", 740);
    input::Keyboard::of(engine).press("D");
    frames();  // D went down before the menu existed; it is only held at the menu's start
    started_menu();
    EXPECT_EQ(prefs().get_int("Total_coins"), 740);
}

// The panels are named by pointers to fixture members, not by objects, because the cases are built
// before any fixture or panel exists. The test resolves them through its own instance.
struct SwitchCase {
    const char* name;
    void (MainMenuUIHandler::*button)();
    GameObject* MainMenuTest::*from;
    GameObject* MainMenuTest::*to;
    std::vector<std::string> events;  // switches and sounds, in order
};

class MainMenuPanels : public MainMenuTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainMenuPanels, ButtonSwitchesOffBeforeOnThenSounds) {
    const SwitchCase& c = GetParam();
    started_menu();
    // The menu starts with the main panel open. Closing it first leaves only the case's own
    // starting panel on; where that is the main panel, the next line opens it again.
    main->set_active(false);
    (this->*c.from)->set_active(true);
    events.clear();
    (menu->*c.button)();
    // The whole list must match, so an extra panel switch or an unexpected sound fails as well.
    // The two cases that leave the main panel forward expect no sound at all.
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE((this->*c.from)->active_self());
    EXPECT_TRUE((this->*c.to)->active_self());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuPanels,
    ::testing::Values(
        SwitchCase{"Play", &MainMenuUIHandler::PlayButtonClicked, &MainMenuTest::main, &MainMenuTest::levels,
                   {"Main off", "Levels on"}},
        SwitchCase{"Privacy", &MainMenuUIHandler::PrivacyButtonClicked, &MainMenuTest::main, &MainMenuTest::privacy,
                   {"Main off", "Privacy on"}},
        SwitchCase{"BackOfPrivacy", &MainMenuUIHandler::BackOfPrivacyPressed, &MainMenuTest::privacy,
                   &MainMenuTest::main, {"Privacy off", "Main on", "sound backClickSound"}},
        SwitchCase{"BackOfLevelSelection", &MainMenuUIHandler::BackOfLevelSelectionPressed, &MainMenuTest::levels,
                   &MainMenuTest::main, {"Levels off", "Main on", "sound backClickSound"}},
        SwitchCase{"BackOfCharacterSelection", &MainMenuUIHandler::BackOfCharacterSelectionPressed,
                   &MainMenuTest::characters, &MainMenuTest::levels, {"Characters off", "Levels on", "sound backClickSound"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, LevelButtonSetsTheLevelBeforeLoadingStartsThenSoundsAndAsksForAnInterstitial) {
    auto& ads = make_ads();
    // An inactive child of the ad manager, put in place before the level button is pressed.
    object("AdBreak", &ads.game_object(), false);
    started_menu();
    main->set_active(false);
    levels->set_active(true);
    events.clear();

    menu->LevelButtonPressed(7);
    // The old panel goes off before the loading panel comes on, and the sound follows both
    // switches.
    EXPECT_EQ(events, (std::vector<std::string>{"Levels off", "Loading on", "sound backClickSound"}));
    EXPECT_EQ(loading->get_component<PanelWatch>()->level_at_enable, 7) << "the level scene reads the new number";
    EXPECT_EQ(GameData::LevelNo, 7);
    // Three seconds are 180 frames at the test's frame time, which gives the request time to reach
    // the ads system.
    run_for(3);
    EXPECT_EQ(engine.system<kits::AdsFacade>().interstitial_requests(), 1);
}

TEST_F(MainMenuTest, LockedButtonOnlySounds) {
    started_menu();
    menu->LockedButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"sound lockedClickSound"}));
    // The fixture sets level 1 before every test, so this shows that a locked button leaves the
    // chosen level alone.
    EXPECT_EQ(GameData::LevelNo, 1);
}

TEST_F(MainMenuTest, LinksAndExitGoToThePlatform) {
    started_menu();
    menu->RateUsCLicked();
    menu->MoregameCLicked();
    // The two addresses are the ones assigned when the menu was built, expected in the order the
    // buttons were clicked.
    EXPECT_EQ(engine.services().opened_urls(), (std::vector<std::string>{"https://rate.example", "https://more.example"}));
    EXPECT_FALSE(engine.services().quit_requested());
    menu->ExitClicked();
    EXPECT_TRUE(engine.services().quit_requested());
}

// ---- volumes ----------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    const char* key;
    float* volume;
    std::function<Component&(GameObject&)> add;
};

class VolumeSliders : public menu_test::MenuTest, public ::testing::WithParamInterface<SliderCase> {
protected:
    // A 0…1 slider whose value-changed event calls the component's OnSliderChange, as the scene
    // binds it. It stays inactive until the test opens it.
    ui::Slider& make_slider(GameObject*& holder) {
        // Inactive while the slider, component and binding are put together, so that the opening
        // finds all three in place.
        holder = &object("VolumeSlider", nullptr, false);
        auto& slider = holder->add_component<ui::Slider>();
        GetParam().add(*holder);
        ui::MethodBinding binding;
        binding.target = holder;
        // The binding finds its component by this text and not by type, so renaming the class or
        // the case breaks the link without a compile error.
        binding.component = std::string(GetParam().name) + "Sensitivity";
        binding.method = "OnSliderChange";
        slider.on_value_changed.push_back(binding);
        return slider;
    }
};

TEST_P(VolumeSliders, OpeningCreatesTheKeyAndShowsTheStoredValue) {
    const SliderCase& c = GetParam();
    GameObject* holder = nullptr;
    ui::Slider& slider = make_slider(holder);
    holder->set_active(true);
    EXPECT_FLOAT_EQ(prefs().get_float(c.key, -1), 0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    EXPECT_FLOAT_EQ(*c.volume, 0.5f);
}

TEST_P(VolumeSliders, EveryChangeIsStoredAtOnce) {
    const SliderCase& c = GetParam();
    GameObject* holder = nullptr;
    ui::Slider& slider = make_slider(holder);
    holder->set_active(true);
    // Covers both ends of the range. The 0.0 matters most: silence must be stored as a value and
    // not be taken for a missing key, which would read back as -1.
    for (float v : {0.1f, 0.35f, 0.0f, 1.0f}) {
        slider.set_value(v);
        EXPECT_FLOAT_EQ(prefs().get_float(c.key, -1), v);
        EXPECT_FLOAT_EQ(*c.volume, v);
    }
}

TEST_P(VolumeSliders, OpeningAfterSoundOffPutsBackOnlyItsOwnStoredVolume) {
    const SliderCase& c = GetParam();
    prefs().set_float("MusicSen", 0.3f);
    prefs().set_float("SoundSen", 0.7f);
    // No frame runs in this test, so the menu's start, which would copy the stored volumes into
    // GameData, does not interfere with the zeros.
    object("Menu").add_component<MainMenuUIHandler>().SoundOff();
    EXPECT_FLOAT_EQ(GameData::MusicSen, 0.0f);
    EXPECT_FLOAT_EQ(GameData::SoundSen, 0.0f);
    EXPECT_FLOAT_EQ(prefs().get_float("MusicSen"), 0.3f) << "on/off stores nothing";

    GameObject* holder = nullptr;
    make_slider(holder);
    holder->set_active(true);
    EXPECT_FLOAT_EQ(*c.volume, prefs().get_float(c.key));
    // Picks the channel that the opened slider does not own: for the music case this is SoundSen,
    // and the other way round.
    float* other = c.volume == &GameData::MusicSen ? &GameData::SoundSen : &GameData::MusicSen;
    EXPECT_FLOAT_EQ(*other, 0.0f) << "the other channel stays silent";
}

INSTANTIATE_TEST_SUITE_P(
    Channels, VolumeSliders,
    ::testing::Values(
        SliderCase{"Music", "MusicSen", &GameData::MusicSen,
                   [](GameObject& o) -> Component& { return o.add_component<MusicSensitivity>(); }},
        SliderCase{"Sound", "SoundSen", &GameData::SoundSen,
                   [](GameObject& o) -> Component& { return o.add_component<SoundSensitivity>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
