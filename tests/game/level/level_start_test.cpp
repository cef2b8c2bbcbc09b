// The start of a level: the tap-to-start freeze, the opening cut scene or play at once, the
// per-level player values, camera direction and HUD set-up, the destroy counter and the mission
// banner.
#include <gtest/gtest.h>

#include "game/level/StartEnDGamePlay.hpp"
#include "game/level_stage.hpp"

namespace {

using namespace platform;
using level_test::Stage;
using level_test::take_trigger;

// Which HUD parts a level's set-up is expected to fill. With none, the counter stays at 9, the
// health bar at 777, the label at "9" and the character's health at 500; counter_only fills just
// the counter; health_and_count fills all four from the level's record.
enum class Hud { none, counter_only, health_and_count };

// One row of the expected per-level table. The camera field is read only when sets_camera is true;
// otherwise the rig must still stand at 33, so a 0 in such a row means nothing.
struct LevelCase {
    int level;
    bool sets_camera;
    float camera;
    Hud hud;
};

class LevelSetUp : public ::testing::TestWithParam<LevelCase> {
protected:
    Engine engine;
    Stage stage{engine};

    // Values of level l other than 3, which keeps a new record's defaults (1.2, 4, 500).
    static PlayerStats stats_of(int l) {
        if (l == 3) return {};
        // Jump height, destroy count and health differ from level to level, so reading a wrong
        // record shows. Level 2 gives 1.2, 2 and 200; level 9 gives 1.9, 9.5 and 900. The extra
        // half on odd levels keeps level 9's count apart from the untouched 9 and puts a fraction
        // in the label.
        return {1.0f + 0.1f * float(l), l % 2 ? float(l) + 0.5f : float(l), 100 * l};
    }
};

TEST_P(LevelSetUp, AppliesTheLevelsValuesAndItsRowOfTheTable) {
    const LevelCase& p = GetParam();
    const int L = p.level;
    // Each record is filled before play starts, because the set-up copies from them then. Levels
    // count from 1, so the index is the level number itself.
    for (int l = 1; l <= Stage::levels; ++l) stage.handler->MissionThings[l]._PlayersStats = stats_of(l);
    const PlayerStats s = stats_of(L);
    // Character 2 is chosen so that the checks below can tell the selected character from
    // character 1, which must end up switched off.
    stage.play(L, 2);

    level_test::Character& player = stage.players[2];
    EXPECT_EQ(stage.mission_text->text, "Mission of level " + std::to_string(L));
    EXPECT_TRUE(player.object->active_self());
    EXPECT_FALSE(stage.players[1].object->active_self());
    EXPECT_LT(distance(player.object->transform().position(), stage.starts[L]->transform().position()), 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(dot(player.object->transform().rotation(), stage.starts[L]->transform().rotation())), 1.0f,
                1e-6f);
    EXPECT_FLOAT_EQ(player.controller->JumpHeight, s.JumpValue);
    EXPECT_FALSE(stage.item_off[L]->active_self());
    EXPECT_TRUE(stage.item_on[L]->active_self());
    // Walks over all levels, not just the played one: exactly one mission root may be active, and
    // no other level's HUD item may be lit.
    for (int l = 1; l <= Stage::levels; ++l) {
        EXPECT_EQ(stage.missions[l]->active_self(), l == L) << "mission root " << l;
        if (l != L) EXPECT_FALSE(stage.item_on[l]->active_self()) << "HUD item of level " << l;
    }
    EXPECT_TRUE(stage.camera->active_self());
    EXPECT_TRUE(stage.rig->game_object().active_self());
    EXPECT_TRUE(stage.banner->active_self());
    EXPECT_TRUE(stage.fader->game_object().active_self());
    EXPECT_TRUE(stage.fader->is_fading());
    EXPECT_EQ(stage.hud->player_transform.get(), player.object);
    EXPECT_EQ(stage.hud->player_camera.get(), stage.camera);

    EXPECT_FLOAT_EQ(stage.rig->x_axis_value(), p.sets_camera ? p.camera : 33.0f);
    switch (p.hud) {
        case Hud::none:
            EXPECT_FLOAT_EQ(stage.counter->max_value(), 9);
            EXPECT_FLOAT_EQ(stage.counter->value(), 9);
            break;
        case Hud::counter_only:
        case Hud::health_and_count:
            EXPECT_FLOAT_EQ(stage.counter->max_value(), s.TotalDestoryCount);
            EXPECT_FLOAT_EQ(stage.counter->value(), s.TotalDestoryCount);
            break;
    }
    if (p.hud == Hud::health_and_count) {
        // For levels 3 and 5 the record's health is 500, the same as the untouched TotalHeath, so
        // there it is the bar's change from 777 that shows the value was applied.
        EXPECT_FLOAT_EQ(stage.health_bar->max_value(), float(s.PlayerHealth));
        EXPECT_FLOAT_EQ(stage.health_bar->value(), float(s.PlayerHealth));
        EXPECT_EQ(player.health->TotalHeath, s.PlayerHealth);
        EXPECT_EQ(stage.count_label->text, fmt::format("{}", s.TotalDestoryCount));
    } else {
        EXPECT_FLOAT_EQ(stage.health_bar->max_value(), 777);
        EXPECT_FLOAT_EQ(stage.health_bar->value(), 777);
        EXPECT_EQ(player.health->TotalHeath, 500);
        EXPECT_EQ(stage.count_label->text, "9");
    }
}

// Level 11 is the one row that leaves the camera axis alone, and level 2 the one that fills the
// counter without the label and health. A level whose set-up changes needs its row changed here
// too.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSetUp,
                         ::testing::Values(LevelCase{1, true, 0, Hud::none}, LevelCase{2, true, 90, Hud::counter_only},
                                           LevelCase{3, true, -90, Hud::health_and_count},
                                           LevelCase{4, true, 180, Hud::none},
                                           LevelCase{5, true, -110, Hud::health_and_count},
                                           LevelCase{6, true, 0, Hud::none}, LevelCase{7, true, 0, Hud::none},
                                           LevelCase{8, true, -90, Hud::health_and_count},
                                           LevelCase{9, true, 0, Hud::health_and_count},
                                           LevelCase{10, true, 0, Hud::health_and_count},
                                           LevelCase{11, false, 0, Hud::none}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelSetUpLabels, TheCountLabelShowsTheShortestDecimalForm) {
    Engine engine;
    Stage stage{engine};
    stage.handler->MissionThings[3]._PlayersStats.TotalDestoryCount = 2.5f;
    // Level 5's count is stored before level 3 is played; it comes into use only when LevelNo is
    // switched to 5 further down.
    stage.handler->MissionThings[5]._PlayersStats.TotalDestoryCount = 4.0f;
    stage.play(3);
    EXPECT_EQ(stage.count_label->text, "2.5");
    // The label is rewritten from the reduced counter: 2.5 - 1 gives "1.5".
    stage.handler->UpdateDestoryCount(1);
    EXPECT_EQ(stage.count_label->text, "1.5");
    // SetPlayersValue reads the current level from GameData, so changing LevelNo and calling it
    // again refills the counter without a new start. 4.0 is shown as "4", with no trailing ".0".
    GameData::LevelNo = 5;
    stage.handler->SetPlayersValue();
    EXPECT_EQ(stage.count_label->text, "4");
}

TEST(LevelSetUpCamera, TheRigFollowsTheCameraTargetOfTheCharacterThatPlaysOrTheCharacterWithoutOne) {
    Engine engine;
    Stage stage{engine};
    stage.play(1, 2);
    EXPECT_EQ(stage.rig->follow.get(), stage.players[2].camera_target);
    // With its camera target cleared, character 1 itself becomes what the rig follows. The
    // selection must change before SetPlayersValue runs, since that call picks the character.
    stage.players[1].controller->CameraTarget = {};
    GameData::CharacterSelected = 1;
    stage.handler->SetPlayersValue();
    EXPECT_EQ(stage.rig->follow.get(), stage.players[1].object);
}

// ---- the tap and the opening cut scene -----------------------------------------------------------

struct LevelStartTest : ::testing::Test {
    Engine engine;
    Stage stage{engine};
    // GameData is static and outlives the stage, so the level and character go back to 1;
    // otherwise a later test would inherit this one's choice.
    ~LevelStartTest() override {
        GameData::LevelNo = 1;
        GameData::CharacterSelected = 1;
    }
    // Play counts as begun only when both the selected character and the current level's mission
    // root are on. It reads LevelNo at the time of the call, so it follows a change of level.
    bool playing() { return stage.player().object->active_self() && stage.missions[GameData::LevelNo]->active_self(); }
};

TEST_F(LevelStartTest, TheSceneStandsStillUntilTheTap) {
    stage.open(1);
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    EXPECT_TRUE(stage.tap_screen->active_self());
    const double before = engine.time().time();
    stage.run_for(1);
    // Exact equality is intended: at time scale 0 nothing is added to the scaled clock, however
    // many frames run.
    EXPECT_EQ(engine.time().time(), before);
    EXPECT_FALSE(stage.ui_canvas->active_self());
    EXPECT_FALSE(playing());

    stage.handler->StartTheGame();
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_FALSE(stage.tap_screen->active_self());
    EXPECT_TRUE(stage.ui_canvas->active_self());
    EXPECT_TRUE(stage.env->active_self());
    EXPECT_TRUE(playing());
    stage.run_for(1.6);
    EXPECT_FALSE(stage.fader->game_object().active_self()) << "the fade-in ends after its delay and duration";
}

// One combination of conditions for the opening cut scene, with plays as the expected outcome.
// left_on needs record to be true as well, because the test switches on the container that the
// record supplies.
struct CutSceneCase {
    const char* name;
    int level;
    bool have_cut_scene;
    bool record;
    bool left_on;  // the scene left the container active
    bool plays;
    bool no_records = false;  // the scene has no cut-scene records at all
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from LevelStartTest.
class OpeningCutScene : public LevelStartTest, public ::testing::WithParamInterface<CutSceneCase> {};

TEST_P(OpeningCutScene, PlaysOnlyOnLevelsOneToFiveWithARecordAndTheFlag) {
    const CutSceneCase& p = GetParam();
    stage.handler->have_cut_scene = p.have_cut_scene;
    GameObject* container = p.record ? stage.add_cut_scene(p.level).CutScene.get() : nullptr;
    if (p.no_records) stage.handler->MyCutScenes.clear();
    stage.open(p.level);
    // Done after open and before the tap, so the container is on when StartTheGame runs. The case
    // without the flag then expects it off again while play begins at once.
    if (p.left_on) container->set_active(true);
    stage.handler->StartTheGame();
    EXPECT_EQ(engine.time().time_scale(), 1.0f);

    // When no cut scene plays, the tap itself must lead straight to play, with the camera on and
    // any container off.
    if (!p.plays) {
        EXPECT_TRUE(playing());
        if (container) EXPECT_FALSE(container->active_self());
        EXPECT_TRUE(stage.camera->active_self());
        return;
    }
    EXPECT_TRUE(container->active_self());
    EXPECT_FALSE(playing());
    EXPECT_FALSE(stage.camera->active_self()) << "hidden while the cut scene plays";
    EXPECT_FALSE(stage.ui_canvas->active_self());

    // The opening cut scene's end marker begins play.
    GameObject& marker = engine.create_object("StartMarker", stage.handler->MyCutScenes[p.level].FirstCutScene.get());
    // The marker acts when it is enabled, so it stays off until Start and the handler are set.
    // Switching it on then runs it once with both in place, under a cut scene that is already
    // active.
    marker.set_active(false);
    auto& end = marker.add_component<StartEnDGamePlay>();
    end.Start = true;
    end.inGameUiHandler = stage.handler;
    marker.set_active(true);
    EXPECT_FALSE(container->active_self());
    EXPECT_TRUE(stage.camera->active_self());
    EXPECT_TRUE(stage.ui_canvas->active_self());
    EXPECT_TRUE(playing());
}

// Levels 1 and 5 are the ends of the range that plays; level 6 has both flag and record and still
// goes straight to play. The other rows take away the flag, the record or the whole list in turn.
INSTANTIATE_TEST_SUITE_P(Cases, OpeningCutScene,
                         ::testing::Values(CutSceneCase{"LevelOne", 1, true, true, false, true},
                                           CutSceneCase{"LevelFive", 5, true, true, false, true},
                                           CutSceneCase{"LevelSixWithARecord", 6, true, true, false, false},
                                           CutSceneCase{"LevelFiveWithoutTheFlag", 5, false, true, true, false},
                                           CutSceneCase{"LevelFourWithoutARecord", 4, true, false, false, false},
                                           CutSceneCase{"NoRecordsAtAll", 2, true, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the destroy counter and the banner ------------------------------------------------------------

TEST_F(LevelStartTest, TheCounterFallsAndTheLabelFollowsOnlyWhileShown) {
    stage.play(2);
    // A short range of 3 lets the test reach the bottom in a few calls: 3, 2, 1, 0, and then 0
    // again.
    stage.counter->set_max_value(3);
    stage.counter->set_value(3);
    stage.count_label->text = "3";

    stage.count_label->game_object().set_active(false);
    stage.handler->UpdateDestoryCount(1);
    EXPECT_FLOAT_EQ(stage.counter->value(), 2);
    EXPECT_EQ(stage.count_label->text, "3") << "a hidden label keeps its text";

    stage.count_label->game_object().set_active(true);
    // The label jumps from "3" to "1" because it takes the counter's present value. It doesn't
    // count down by itself, so the step made while it was hidden is not lost.
    stage.handler->UpdateDestoryCount(1);
    EXPECT_FLOAT_EQ(stage.counter->value(), 1);
    EXPECT_EQ(stage.count_label->text, "1");
    stage.handler->UpdateDestoryCount(1);
    EXPECT_FLOAT_EQ(stage.counter->value(), 0);
    EXPECT_EQ(stage.count_label->text, "0");
    stage.handler->UpdateDestoryCount(1);
    EXPECT_FLOAT_EQ(stage.counter->value(), 0) << "the counter stops at its minimum";
    EXPECT_EQ(stage.count_label->text, "0");
}

TEST_F(LevelStartTest, TheBannerButtonOpensThenCloses) {
    stage.play(1);
    ASSERT_FALSE(stage.handler->Toggle);
    stage.handler->toggleMissionInfo();
    EXPECT_TRUE(stage.handler->Toggle);
    // Taking the trigger here matters for the second half: after the next toggle no "open" may be
    // found, only a fresh "close".
    EXPECT_TRUE(take_trigger(*stage.banner_animator, "open"));
    EXPECT_FALSE(take_trigger(*stage.banner_animator, "close"));
    stage.handler->toggleMissionInfo();
    EXPECT_FALSE(stage.handler->Toggle);
    EXPECT_FALSE(take_trigger(*stage.banner_animator, "open"));
    EXPECT_TRUE(take_trigger(*stage.banner_animator, "close"));
}

}  // namespace
