// Animators and timelines as scene files write them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "animation_fixture.hpp"
#include "platform/animation/timeline.hpp"
#include "platform/runtime/scene_manager.hpp"

using namespace platform;
using namespace platform::animation;
using ::testing::HasSubstr;

namespace {

// Gives a test its own asset tree on disk and an engine to load it. The process id in the folder
// name keeps test processes running side by side from overwriting each other's files.
struct SceneTest : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("axestorm-animation-" + std::to_string(::getpid()));
    Engine engine;

    // The folders come first because write does not create them. The build list only names Level;
    // the tests write that scene file themselves before they load it.
    void SetUp() override {
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "animation");
        Assets::set_root(root);
        write("scenes/build.json", R"({"scenes": ["Level"]})");
        write("animation/rig.json", R"({"clips": {"Up": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]}},
                                        "layers": [{"states": [{"name": "Rise", "clip": "Up"}]}]})");
        engine.scenes().load_build_list(root / "scenes");
    }
    // The asset root is static and outlives the fixture, so it goes back to the data folder before
    // the temporary tree is deleted. GoogleTest also runs this after a failed ASSERT.
    void TearDown() override {
        Assets::set_root(AXESTORM_DATA_DIR);
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary, so it closes at the end of the statement and the text can be read
    // by the next one. A failed open is not reported here.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }
};

TEST_F(SceneTest, AnimatorAndCutSceneTimelineComeFromTheSceneFile) {
    write("scenes/Level.json", R"({"objects": [
      {"name": "Hero", "components": [{"type": "Animator", "controller": "animation/rig.json", "speed": 2}],
       "children": [{"name": "Body"}]},
      {"name": "Camera"},
      {"name": "CutScene", "active": false,
       "components": [{"type": "Timeline", "length": 1,
         "tracks": [{"target": {"ref": "Camera"}, "world": true,
                     "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 10]}]}],
         "activations": [{"path": "Boss", "time": 0.5}],
         "end_object": {"ref": "CutScene/End"}}],
       "children": [{"name": "Boss", "active": false}, {"name": "End", "active": false}]}
    ]})");
    ASSERT_TRUE(engine.scenes().load_now("Level"));
    engine.run_frames(2, 0.1);  // the switch happens at the start of a frame
    GameObject* hero = engine.find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* animator = hero->get_component<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller->path(), "animation/rig.json");
    // At speed 2 a 0.1 s frame is worth 0.2 s of the clip, which lifts Body from 0 to 1 in one
    // second.
    engine.run_frames(3, 0.1);
    EXPECT_GT(engine.find("Hero/Body")->transform().local_position().y, 0.1f);

    engine.find_any("CutScene")->set_active(true);
    engine.run_frames(5, 0.1);
    // Five frames put the timeline at 0.5 s of 1 s: z is half of 10, and Boss is switched on at
    // exactly this time. End waits for the full length, five frames later.
    EXPECT_NEAR(engine.find("Camera")->transform().position().z, 5, 1e-4);
    EXPECT_TRUE(engine.find_any("CutScene/Boss")->active_self());
    EXPECT_FALSE(engine.find_any("CutScene/End")->active_self());
    engine.run_frames(5, 0.1);
    EXPECT_TRUE(engine.find_any("CutScene/End")->active_self());
}

TEST_F(SceneTest, BrokenControllerFailsTheSceneLoadNamingTheFile) {
    write("animation/broken.json", R"({"layers": []})");
    write("scenes/Level.json", R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller": "animation/broken.json"}]}]})");
    // Remembering the log position first limits the search below to what this load writes.
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Level"));
    std::string errors;
    for (const auto& e : log::since(before)) errors += e.text + "\n";
    EXPECT_THAT(errors, HasSubstr("broken.json"));
    EXPECT_THAT(errors, HasSubstr("at least one layer"));
}

}  // namespace
