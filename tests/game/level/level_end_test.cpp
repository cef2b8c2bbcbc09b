// The end of a level: the closing sequence after the last target, the closing cut scene, the
// reward and unlock, the failure, the pause and the navigation buttons.
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "game/level/StartEnDGamePlay.hpp"
#include "game/level_stage.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/reflect.hpp"

namespace {

// Stands in for the level scene's loading panel: remembers the scene it was asked to load.
class SceneRequests : public platform::Component {
public:
    std::vector<std::string> scenes;
    // Keeps each request in call order, repeats included, so a test can compare the whole
    // sequence.
    void LoadScene(std::string scene) { scenes.push_back(std::move(scene)); }
};

}  // namespace

// Makes LoadScene reachable by its name, so the loading panel can be asked for a scene without the
// caller knowing this type.
AXESTORM_REGISTER_COMPONENT(SceneRequests) { type.method("LoadScene", &SceneRequests::LoadScene); }

namespace {

using namespace platform;
using level_test::Stage;

struct LevelEndTest : ::testing::Test {
    Engine engine;
    // Has to stay below `engine`: members are built in order and destroyed in reverse, so the
    // engine outlives the stage that uses it.
    Stage stage{engine};
    level_test::LogWindow log;

    ~LevelEndTest() override {
        // These are statics that outlive the fixture; left changed, they would leak into the next
        // test in the process.
        GameData::LevelNo = 1;
        InGameUiHandler::IsFromInGame = false;
    }
    PrefsStore& prefs() { return engine.prefs(); }

    // A closing cut scene whose end marker reports the end as the scene's timeline would.
    StartEnDGamePlay& closing_marker(int level) {
        CutSceneObjects& record = stage.add_cut_scene(level);
        // Child of the last cut scene part, so the marker's place in the hierarchy matches a
        // marker belonging to the closing sequence.
        GameObject& marker = engine.create_object("EndMarker", record.LAstCutScene.get());
        // Inactive before the component is added, so the end is not reported until a test switches
        // the marker on.
        marker.set_active(false);
        auto& end = marker.add_component<StartEnDGamePlay>();
        end.End = true;
        end.inGameUiHandler = stage.handler;
        return end;
    }
};

// ---- the reward ---------------------------------------------------------------------------------

struct RewardCase {
    const char* name;
    std::optional<int> levels;  // "Levels" before, absent when empty
    int level;
    // Empty means the key must still be missing afterwards, not that it holds zero.
    std::optional<int> levels_after;
    // Inclusive bounds of the coins paid for one completion.
    int least, most;
};

// Holds no engine of its own, because the test builds a new one for each seed.
class LevelReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(LevelReward, PaysAndUnlocksOnTheHighestUnlockedLevelOnly) {
    const RewardCase& p = GetParam();
    std::vector<int> paid;
    // The reward is random, so one run could not show its range; fixed seeds keep the 40 samples
    // repeatable.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Engine run;  // a fresh level scene for each completion
        Stage level{run};
        run.random().seed(seed);
        if (p.levels) run.prefs().set_int("Levels", *p.levels);
        // A balance above zero shows that the reward is added to it; the 50 is taken off again
        // when the payment is recorded.
        run.prefs().set_int("Total_coins", 50);
        GameObject* container = level.add_cut_scene(p.level).CutScene.get();
        level.play(p.level);
        container->set_active(true);  // the closing cut scene has played
        // No ad may be showing yet, or the check after the completion would prove nothing.
        ASSERT_FALSE(Stage::ad_break_showing());

        level.handler->CallLevelComplete();
        paid.push_back(run.prefs().get_int("Total_coins") - 50);
        EXPECT_EQ(run.prefs().has_key("Levels"), p.levels_after.has_value());
        if (p.levels_after) EXPECT_EQ(run.prefs().get_int("Levels"), *p.levels_after);
        EXPECT_FALSE(container->active_self());
        EXPECT_TRUE(level.complete_panel->active_self());
        EXPECT_TRUE(Stage::ad_break_showing()) << "an interstitial is requested";
    }
    const auto [least, most] = std::minmax_element(paid.begin(), paid.end());
    EXPECT_GE(*least, p.least);
    EXPECT_LE(*most, p.most);
    // Integer halves: for 700 to 899 the samples must spread over more than 99 coins, for 100 to
    // 149 over more than 24. A constant reward inside the bounds would fail here.
    EXPECT_GT(*most - *least, (p.most - p.least) / 2) << "drawn across the range";
    GameData::LevelNo = 1;
}

// Level 3 with 3 unlocked pays the high range and unlocks 4. Level 2 with 4 unlocked pays the low
// range and leaves 4. With no "Levels" key even level 1 pays the low range, and the key is not
// created.
INSTANTIATE_TEST_SUITE_P(Cases, LevelReward,
                         ::testing::Values(RewardCase{"HighestUnlocked", 3, 3, 4, 700, 899},
                                           RewardCase{"Replayed", 4, 2, 4, 100, 149},
                                           RewardCase{"LevelsAbsent", std::nullopt, 1, std::nullopt, 100, 149}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, TheBalanceHoldsAtTheLargestIntInsteadOfWrappingNegative) {
    constexpr int most = std::numeric_limits<int>::max();
    prefs().set_int("Levels", 1);
    // Level 1 is the highest unlocked, so at least 700 is due with room for 100: a plain int
    // addition would overflow.
    prefs().set_int("Total_coins", most - 100);
    stage.play(1);
    stage.handler->CallLevelComplete();
    EXPECT_EQ(prefs().get_int("Total_coins"), most);
    EXPECT_EQ(prefs().get_int("Levels"), 2);
}

TEST_F(LevelEndTest, ASecondCompletionInTheSameLoadClosesTheCutSceneAndShowsThePanelButPaysNothing) {
    prefs().set_int("Levels", 2);
    prefs().set_int("Total_coins", 0);
    stage.handler->have_cut_scene = true;
    StartEnDGamePlay& marker = closing_marker(2);
    CutSceneObjects& record = stage.handler->MyCutScenes[2];
    stage.play(2);
    record.CutScene->set_active(false);  // the opening cut scene has ended
    stage.handler->OnCutSceneAtEnd();
    marker.game_object().set_active(true);
    const int coins = prefs().get_int("Total_coins");
    // Level 2 was the highest unlocked, so the first completion pays from the high range and
    // unlocks level 3.
    ASSERT_GE(coins, 700);
    EXPECT_EQ(prefs().get_int("Levels"), 3);
    // Waits until the first ad is gone, so the one expected further down can come only from the
    // second completion.
    stage.run_for(2.5);
    ASSERT_FALSE(Stage::ad_break_showing()) << "the first interstitial has been shown";

    // A target hit after the count has run out restarts the closing cut scene, whose end
    // completes the level again. The panel is hidden here only to see it shown again.
    marker.game_object().set_active(false);
    stage.complete_panel->set_active(false);
    stage.counter->set_value(0);
    stage.handler->UpdateDestoryCount(1);
    // Just past the one-second wait between the last target and the closing cut scene.
    stage.run_for(1.1);
    ASSERT_TRUE(record.CutScene->active_self());
    ASSERT_TRUE(record.LAstCutScene->active_self());
    marker.game_object().set_active(true);
    EXPECT_FALSE(record.CutScene->active_self()) << "the closing cut scene's camera stays on";
    EXPECT_TRUE(stage.complete_panel->active_self());
    EXPECT_TRUE(Stage::ad_break_showing()) << "an interstitial is requested";

    // A third completion, by way of the manager this time. Its panel comes two seconds after the
    // win, so 2.5 seconds cover it.
    stage.manager->GameWon();
    stage.run_for(2.5);
    EXPECT_EQ(prefs().get_int("Total_coins"), coins);
    EXPECT_EQ(prefs().get_int("Levels"), 3);
    EXPECT_EQ(log.count("complete:"), 1u);
    // One for the marker's second report and one for GameWon; neither changed the coins or the
    // unlocked level.
    EXPECT_EQ(log.count("already complete"), 2u);
}

// ---- the closing sequence ----------------------------------------------------------------------------

TEST_F(LevelEndTest, TheLastTargetStartsTheClosingCutSceneOneSecondLaterOnAnyLevel) {
    prefs().set_int("Levels", 7);
    stage.handler->have_cut_scene = true;
    StartEnDGamePlay& marker = closing_marker(7);
    CutSceneObjects& record = stage.handler->MyCutScenes[7];
    stage.play(7);
    ASSERT_FALSE(record.CutScene->active_self()) << "level 7 has no opening cut scene";
    stage.counter->set_max_value(1);
    // One target left, so the next hit brings the count to zero.
    stage.counter->set_value(1);

    stage.handler->UpdateDestoryCount(1);
    // 0.95 s and then 0.1 s more put the checks on either side of the one-second wait.
    stage.run_for(0.95);
    EXPECT_FALSE(record.CutScene->active_self());
    EXPECT_TRUE(stage.camera->active_self());
    stage.run_for(0.1);
    EXPECT_TRUE(record.CutScene->active_self());
    // Of the record's three parts just the last may run; the container being on does not tell
    // which one plays.
    EXPECT_FALSE(record.FirstCutScene->active_self());
    EXPECT_FALSE(record.MidCutScene->active_self());
    EXPECT_TRUE(record.LAstCutScene->active_self());
    EXPECT_FALSE(stage.camera->active_self());
    EXPECT_FALSE(stage.ui_canvas->active_self());
    EXPECT_EQ(log.count("dd "), 1u);
    EXPECT_FALSE(stage.complete_panel->active_self()) << "paid only when the cut scene ends";

    // The marker's report completes the level: the panel opens, the container closes and, as 7 was
    // the highest unlocked, 8 is unlocked.
    marker.game_object().set_active(true);
    EXPECT_TRUE(stage.complete_panel->active_self());
    EXPECT_FALSE(record.CutScene->active_self());
    EXPECT_EQ(prefs().get_int("Levels"), 8);
}

TEST_F(LevelEndTest, WithoutTheCutSceneFlagReachingZeroOnlyHidesThePlayObjects) {
    prefs().set_int("Total_coins", 0);
    stage.handler->have_cut_scene = false;
    // The level does have a closing cut scene, so its staying off is due to the flag and not to a
    // missing record.
    closing_marker(2);
    stage.play(2);
    stage.counter->set_value(1);
    stage.handler->UpdateDestoryCount(1);
    // Well past the one second after which the closing cut scene would have started.
    stage.run_for(1.5);
    EXPECT_FALSE(stage.camera->active_self());
    EXPECT_FALSE(stage.ui_canvas->active_self());
    EXPECT_FALSE(stage.handler->MyCutScenes[2].CutScene->active_self());
    EXPECT_FALSE(stage.complete_panel->active_self());
    EXPECT_EQ(prefs().get_int("Total_coins"), 0);

    stage.manager->GameWon();
    stage.run_for(1.9);
    EXPECT_FALSE(stage.complete_panel->active_self());
    stage.run_for(0.2);
    EXPECT_TRUE(stage.complete_panel->active_self()) << "two real seconds after the win";
    // "Levels" was not set here, so the low range applies, which starts at 100.
    EXPECT_GE(prefs().get_int("Total_coins"), 100);
}

TEST_F(LevelEndTest, APauseDuringTheClosingWaitDelaysTheClosingCutScene) {
    stage.handler->have_cut_scene = true;
    closing_marker(7);
    GameObject& container = *stage.handler->MyCutScenes[7].CutScene;
    stage.play(7);
    stage.counter->set_value(1);
    stage.handler->UpdateDestoryCount(1);
    stage.run_for(0.5);
    stage.handler->PausePressed();
    // With the time scale at 0 these 3 seconds do not count towards the wait, which stands at 0.5
    // s.
    stage.run_for(3);
    EXPECT_FALSE(container.active_self());
    stage.handler->ResumePressed();
    // 0.5 s before the pause and 0.45 s after it make 0.95 s of play, still short of one second;
    // the next 0.1 s passes it.
    stage.run_for(0.45);
    EXPECT_FALSE(container.active_self());
    stage.run_for(0.1);
    EXPECT_TRUE(container.active_self());
}

// ---- failure -------------------------------------------------------------------------------------------

TEST_F(LevelEndTest, ALossSwitchesPlayOffAtOnceAndShowsTheFailPanelFourRealSecondsLaterEvenPaused) {
    stage.play(3);
    stage.manager->GameLoss();
    EXPECT_FALSE(stage.ui_canvas->active_self());
    EXPECT_FALSE(stage.missions_root->active_self());
    // Pausing stops scaled time, so the fail panel can arrive only if its wait runs on real time.
    stage.handler->PausePressed();
    stage.run_for(3.9);
    EXPECT_FALSE(stage.fail_panel->active_self());
    stage.run_for(0.2);
    EXPECT_TRUE(stage.fail_panel->active_self());
    // The fail panel does not close the pause panel; both are showing.
    EXPECT_TRUE(stage.pause_panel->active_self());
}

// ---- pause and navigation -----------------------------------------------------------------------------

TEST_F(LevelEndTest, PauseRequestsAnAdFreezesTimeAndResumeRestartsIt) {
    stage.play(1);
    ASSERT_FALSE(Stage::ad_break_showing());
    stage.handler->PausePressed();
    EXPECT_TRUE(Stage::ad_break_showing()) << "an interstitial is requested";
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    EXPECT_TRUE(stage.pause_panel->active_self());
    stage.handler->ResumePressed();
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_FALSE(stage.pause_panel->active_self());
}

TEST_F(LevelEndTest, NavigationButtonsOpenTheLoadingPanelWithTheirScene) {
    // Added to the panel itself, since that is the object the buttons ask to load a scene.
    auto& requests = stage.loading_panel->add_component<SceneRequests>();
    stage.play(1);
    stage.handler->HomePressed();
    EXPECT_TRUE(stage.loading_panel->active_self());
    EXPECT_FALSE(InGameUiHandler::IsFromInGame);
    stage.handler->restartPressed();
    EXPECT_FALSE(InGameUiHandler::IsFromInGame);
    stage.handler->NextPressed();
    EXPECT_TRUE(InGameUiHandler::IsFromInGame);
    // Home and next both load the main menu; IsFromInGame, set only by next, is what tells the two
    // apart.
    EXPECT_EQ(requests.scenes, (std::vector<std::string>{"mainmenu", "GamePlay", "mainmenu"}));
    EXPECT_EQ(GameData::LevelNo, 1) << "next does not advance the level";
}

TEST_F(LevelEndTest, ThePrivacyAndRateButtonsOpenTheirPages) {
    stage.handler->RateUsUrl = "https://example.test/rate";
    stage.play(1);
    stage.handler->PrivacyCLicked();
    stage.handler->RateUsCLicked();
    // The engine's services record the opened pages in call order: the privacy page is a constant
    // of the class, the rating page comes from the handler's field set above.
    EXPECT_EQ(engine.services().opened_urls(),
              (std::vector<std::string>{InGameUiHandler::PrivacyPolicyUrl, "https://example.test/rate"}));
}

}  // namespace
