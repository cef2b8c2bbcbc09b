#include "ads_game_support.hpp"
#include "game/ads/AdManager.hpp"
#include "game/ads/adInitialize.hpp"
#include "game/ads/adsloadingbar.hpp"
#include "platform/runtime/scene_manager.hpp"

using namespace platform;

namespace {

// Two scenes that both hold an adInitialize with the game's own manager template.
struct AdInitializeTest : ads_game_test::EngineTest {
    AdInitializeTest() {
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
    EXPECT_GT(manager.get_component<AdManager>()->IntestetailAdbreakDelay, 0);
}

TEST_F(AdInitializeTest, AMissingTemplateIsReportedNotACrash) {
    GameObject& holder = engine.create_object("Ads");
    holder.add_component<adInitialize>();
    run_for(0.1);
    EXPECT_TRUE(managers().empty());
    EXPECT_GE(log_count("has no AdManagerPrefb"), 1u);
}

}  // namespace
