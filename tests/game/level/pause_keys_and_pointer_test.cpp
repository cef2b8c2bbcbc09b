// The pause keys (Esc, P, a controller's Start) and the mouse pointer during a level: held for
// looking while play runs, free behind the tap screen, in cut scenes and on every panel.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/level_stage.hpp"
#include "platform/input/input_system.hpp"
#include "platform/kits/ads_overlay.hpp"

namespace {

using namespace platform;
using level_test::Stage;

// One press of a pause key, as a player gives it: down for a frame, then up.
struct PauseKey {
    const char* name;
    // Called with true for down and false for up; the caller runs the frames in between, so each
    // device can be driven in the same way.
    std::function<void(input::InputSystem&, bool down)> press;
};

// GoogleTest finds this by argument-dependent lookup and prints the key's name for a parameter, in
// place of a dump of the object's bytes.
void PrintTo(const PauseKey& key, std::ostream* out) { *out << key.name; }

void keyboard(input::InputSystem& input, const char* key, bool down) {
    if (down) input.key_down(key);
    else input.key_up(key);
}

const PauseKey pause_keys[] = {
    {"Escape", [](input::InputSystem& in, bool down) { keyboard(in, "Escape", down); }},
    {"P", [](input::InputSystem& in, bool down) { keyboard(in, "p", down); }},
    {"Start", [](input::InputSystem& in, bool down) { in.gamepad_button(0, "start", down); }},
};

// Lets the ad break a pause asked for run out, then closes the interstitial it opens, as the
// player does with its close button.
void let_the_pause_ad_go(Engine& engine) {
    while (Stage::ad_break_showing()) engine.frame(level_test::frame_time);
    GameObject* screen = engine.find_any("AdsFullScreen/Interstitial");
    // A fatal check in a helper returns from the helper only. The calling test is marked as failed
    // but carries on with the ad still open.
    ASSERT_NE(screen, nullptr) << "no interstitial on screen";
    screen->get_component<kits::AdScreen>()->close();
    engine.frame(level_test::frame_time);
}

struct PauseKeys : ::testing::TestWithParam<PauseKey> {
    Engine engine;
    Stage stage{engine};
    input::InputSystem& input = input::InputSystem::of(engine);

    ~PauseKeys() override { GameData::LevelNo = 1; }
    // A frame follows both the press and the release. Without the first the game might not see the
    // key down, and without the second the next press might not count as a new one.
    void press() {
        GetParam().press(input, true);
        engine.frame(level_test::frame_time);
        GetParam().press(input, false);
        engine.frame(level_test::frame_time);
    }
    // Both conditions are needed: the tap screen also stops time, but without the pause panel.
    bool paused() const { return stage.pause_panel->active_self() && engine.time().time_scale() == 0; }
};

TEST_P(PauseKeys, PauseAndResumePlayLikeThePauseAndResumeButtons) {
    stage.play(1);
    engine.frame(level_test::frame_time);
    ASSERT_FALSE(Stage::ad_break_showing());
    press();
    EXPECT_TRUE(paused());
    // From here each press meets another state: the first pauses, the second falls in the ad
    // break, the third under the interstitial, the fourth resumes and the fifth pauses again.
    EXPECT_TRUE(Stage::ad_break_showing()) << "a key pause asks for an interstitial as the button does";
    press();
    EXPECT_TRUE(paused()) << "no key resumes play behind the ad break";
    while (Stage::ad_break_showing()) engine.frame(level_test::frame_time);
    press();
    EXPECT_TRUE(paused()) << "nor behind the interstitial that follows it";
    EXPECT_FALSE(input.cursor_locked()) << "the pointer stays free for the ad's close button";
    // Esc is also the ad's own close key: that press closed the ad and did not resume.
    const bool closes_the_ad = std::string(GetParam().name) == "Escape";
    EXPECT_EQ(engine.find_any("AdsFullScreen/Interstitial") == nullptr, closes_the_ad);
    // P and Start leave the interstitial open, so it has to be closed by hand before the next
    // press can resume play.
    if (!closes_the_ad) let_the_pause_ad_go(engine);
    press();
    EXPECT_FALSE(stage.pause_panel->active_self());
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    press();
    EXPECT_TRUE(paused()) << "and again";
}

TEST_P(PauseKeys, DoNothingWhilePlayIsNotRunning) {
    stage.open(1);
    press();
    EXPECT_FALSE(stage.pause_panel->active_self()) << "behind the tap screen";
    EXPECT_EQ(engine.time().time_scale(), 0.0f);

    GameObject* cut_scene = stage.add_cut_scene(2).CutScene.get();
    stage.handler->have_cut_scene = true;
    // StartTheGame looks up the cut scene by LevelNo, so the level must be switched before the
    // call. The stage was opened on level 1, which has no record here.
    GameData::LevelNo = 2;
    stage.handler->StartTheGame();
    ASSERT_TRUE(cut_scene->active_self());
    press();
    EXPECT_FALSE(stage.pause_panel->active_self()) << "during the opening cut scene";

    // Begins play as the end of the opening cut scene would, so that the level is completed from
    // running play and the last press meets only the complete panel.
    stage.handler->OnGamePlayObjects();
    stage.handler->CallLevelComplete();
    press();
    EXPECT_FALSE(stage.pause_panel->active_self()) << "on the level-complete panel";
}

TEST_P(PauseKeys, DoNotResumeUnderTheFailPanel) {
    stage.play(3);
    press();
    ASSERT_TRUE(paused());
    // The fail panel now lies over a paused game. A key that looked only at the pause panel would
    // resume play underneath it.
    stage.handler->ShowLevelFail();  // four real seconds after a loss, on top of the pause
    press();
    EXPECT_TRUE(paused());
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeys, ::testing::ValuesIn(pause_keys),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the pointer ------------------------------------------------------------------------------------

// On a desktop, where keys and a mouse are the starting input mode.
struct Pointer : ::testing::Test {
    Engine engine;
    Stage stage{engine};
    input::InputSystem& input = input::InputSystem::of(engine);

    Pointer() { engine.services().set_runtime_platform(RuntimePlatform::desktop); }

    ~Pointer() override { GameData::LevelNo = 1; }
    // Runs a frame before reading, so that the pointer has caught up with whatever the test just
    // changed. Each call therefore also moves the game on by one frame.
    bool captured() {
        engine.frame(level_test::frame_time);
        return input.cursor_locked();
    }
};

TEST_F(Pointer, IsHeldForLookingInPlayAndFreeOnEveryPanel) {
    stage.open(1);
    EXPECT_FALSE(captured()) << "behind the tap screen";
    stage.handler->StartTheGame();
    EXPECT_TRUE(captured());

    const std::pair<const char*, GameObject*> panels[] = {
        {"pause", stage.pause_panel},
        {"complete", stage.complete_panel},
        {"failed", stage.fail_panel},
        {"loading", stage.loading_panel},
    };
    // The panels are switched directly, without the handler's pause or fail steps, so a panel
    // being visible must be enough to free the pointer. Checking again after each one shows that
    // none leaves it free for good.
    for (const auto& [name, panel] : panels) {
        panel->set_active(true);
        EXPECT_FALSE(captured()) << name;
        panel->set_active(false);
        EXPECT_TRUE(captured()) << "back in play after " << name;
    }
    stage.handler->PausePressed();
    EXPECT_FALSE(captured());
    stage.handler->ResumePressed();
    EXPECT_FALSE(captured()) << "the ad the pause asked for is still over the game";
    let_the_pause_ad_go(engine);
    EXPECT_TRUE(captured()) << "back in play once the ad has gone";
}

TEST_F(Pointer, IsFreeDuringCutScenesAndOnceThePlayerIsSwitchedOff) {
    GameObject* cut_scene = stage.add_cut_scene(2).CutScene.get();
    stage.handler->have_cut_scene = true;
    stage.open(2);
    stage.handler->StartTheGame();
    EXPECT_FALSE(captured()) << "the opening cut scene";
    // Ends the opening scene by a direct call. The same container is switched on again below to
    // stand for the closing scene, since either one frees the pointer while it is showing.
    stage.handler->OnGamePlayObjects();
    EXPECT_TRUE(captured());
    cut_scene->set_active(true);
    EXPECT_FALSE(captured()) << "the closing cut scene";
    cut_scene->set_active(false);
    // No panel or cut scene is showing at this point, so the inactive character alone must free
    // the pointer.
    stage.player().object->set_active(false);
    EXPECT_FALSE(captured()) << "the character is gone (a loss switched play off)";
}

TEST_F(Pointer, IsHeldOnlyWhileThePlayerUsesKeysAndAMouse) {
    stage.play(1);
    input.gamepad_button(0, "buttonSouth", true);
    EXPECT_FALSE(captured()) << "a controller";
    input.touch_began(0, {100, 100});
    EXPECT_FALSE(captured()) << "a finger";
    input.touch_ended(0, {100, 100});
    // The most recently used device decides the mode. The controller's button is still down here,
    // yet one key press is enough to capture the pointer again.
    input.key_down("w");
    EXPECT_TRUE(captured()) << "keys again";
}

}  // namespace
