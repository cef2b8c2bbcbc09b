/*
 * Checks that scenes holding an adInitialize share one ad manager, spawned in the first frames and
 * kept through scene changes. The fixture writes two identical scene files, and managers() finds
 * the spawned copies by name. Later tests inspect the real template: its hidden overlay and how
 * that fits under the medium rectangle. The last one leaves the template field unset and expects a
 * log line instead of a manager.
 */
#include "ads_game_support.hpp"
#include "game/ads/AdManager.hpp"
#include "game/ads/adInitialize.hpp"
#include "game/ads/adsloadingbar.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

using namespace platform;

namespace {

// Two scenes that both hold an adInitialize with the game's own manager template.
struct AdInitializeTest : ads_game_test::EngineTest {
    AdInitializeTest() {
        // The instance is static, so a manager from an earlier test could otherwise still be
        // registered here.
        AdManager::_Instance.reset();
        auto scenes = data_dir / "scenes";
        std::filesystem::create_directories(scenes);
        const char* scene = R"({"objects": [
            {"name": "Ads", "components": [{"type": "adInitialize", "AdManagerPrefb": "templates/AdManager.json"}]},
            {"name": "Canvas"}]})";
        std::ofstream(scenes / "Menu.json") << scene;
        std::ofstream(scenes / "Level.json") << scene;
        engine.scenes().set_build_list({"Menu", "Level"}, scenes);
    }
    // Matches the exact name a spawned copy carries. The raw pointers may go stale once frames
    // run, so call it again after each run_for.
    std::vector<GameObject*> managers() {
        std::vector<GameObject*> out;
        engine.for_each_object([&](GameObject& o) {
            if (o.name() == "AdManager(Clone)") out.push_back(&o);
        });
        return out;
    }
};

TEST_F(AdInitializeTest, SpawnsTheManagerOnceAndItSurvivesSceneLoads) {
    ASSERT_TRUE(engine.scenes().load_now("Menu"));
    EXPECT_TRUE(managers().empty()) << "spawned before the first frame, not on load";
    run_for(0.1);
    ASSERT_EQ(managers().size(), 1u);
    // Kept to compare identity: a manager destroyed and spawned anew would also give a count of
    // one.
    Ref<GameObject> manager(managers()[0]);
    EXPECT_EQ(AdManager::_Instance.get(), manager->get_component<AdManager>());

    engine.scenes().load("Level");
    run_for(0.5);
    ASSERT_EQ(engine.scenes().current_scene(), "Level");
    ASSERT_EQ(managers().size(), 1u);
    EXPECT_EQ(managers()[0], manager.get()) << "the first manager lives on";
    EXPECT_TRUE(manager->persistent());

    engine.scenes().load("Menu");
    run_for(0.5);
    EXPECT_EQ(managers().size(), 1u);
    EXPECT_EQ(managers()[0], manager.get());
}

TEST_F(AdInitializeTest, TheTemplatesOverlayIsChildZeroWithItsBarAndStartsHidden) {
    ASSERT_TRUE(engine.scenes().load_now("Menu"));
    run_for(0.1);
    GameObject& manager = *managers().at(0);
    ASSERT_FALSE(manager.children().empty());
    GameObject& overlay = *manager.children()[0];
    EXPECT_FALSE(overlay.active_self());
    EXPECT_NE(overlay.get_component_in_children<adsloadingbar>(true), nullptr);
    // With a delay of zero the interstitial skips the break, and this overlay would not be seen.
    EXPECT_GT(manager.get_component<AdManager>()->IntestetailAdbreakDelay, 0);
}

// A pause shows the medium rectangle and asks for an interstitial, so the ad break comes up
// under the rectangle: its title and bar must show below it on every screen shape.
TEST_F(AdInitializeTest, TheAdBreaksTitleAndBarShowBelowTheMRec) {
    ASSERT_TRUE(engine.scenes().load_now("Menu"));
    // Just past the three-second wait before the rectangle is set up.
    run_for(3.1);
    GameObject& manager = *managers().at(0);
    manager.get_component<AdManager>()->ShowMRec();
    run_for(0.6);
    GameObject* mrec = engine.find_any("AdsOverlay/MRec");
    ASSERT_NE(mrec, nullptr);
    GameObject& overlay = *manager.children()[0];
    overlay.set_active(true);
    // Shapes 16:9, 2:1 and 4:3 at one height. Y grows upwards, so a part lies below the rectangle
    // when its max.y is at most the rectangle's min.y.
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1440, 720}, Vec2{960, 720}}) {
        ui::Screen::set_size(screen);
        const float mrec_bottom = ui::placement_of(*mrec).screen_rect().min.y;
        for (const auto& part : overlay.children()) {
            const ui::Rect r = ui::placement_of(*part).screen_rect();
            EXPECT_LE(r.max.y, mrec_bottom) << part->name() << " at " << screen.x << "x" << screen.y;
            EXPECT_GE(r.min.y, 0.0f) << part->name();
        }
    }
    // The screen size is shared static state and would leak into later tests.
    ui::Screen::reset();
}

TEST_F(AdInitializeTest, AMissingTemplateIsReportedNotACrash) {
    GameObject& holder = engine.create_object("Ads");
    holder.add_component<adInitialize>();
    run_for(0.1);
    EXPECT_TRUE(managers().empty());
    EXPECT_GE(log_count("has no AdManagerPrefb"), 1u);
}

}  // namespace
