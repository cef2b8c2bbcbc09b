// The UI components as scene data writes them: registered names, field names and bindings
// whose references resolve by object path.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/assets.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;
using ::testing::ElementsAre;

namespace {

// Writes real scene files into a temporary data folder and loads them through the scene manager,
// so names, field values and references pass through the same loading path as scene data on disk.
struct UiSceneFile : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("axestorm-ui-scene-" + std::to_string(::getpid()));
    Engine engine;

    void SetUp() override {
        Screen::reset();
        // Must come before the first write(), because an output stream does not create missing
        // directories.
        std::filesystem::create_directories(root / "scenes");
        Assets::set_root(root);
        // Has to exist before the build list is loaded from that folder. Menu.json itself is
        // written later by each test, before it loads the scene.
        write("scenes/build.json", R"({"scenes": ["Menu"]})");
        engine.scenes().load_build_list(root / "scenes");
    }
    void TearDown() override {
        // The asset root is shared by the whole process, so it is pointed back at the real data
        // before the folder is deleted.
        Assets::set_root(AXESTORM_DATA_DIR);
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    void write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
};

TEST_F(UiSceneFile, ButtonsAndSlidersLoadWithTheirBindings) {
    write("scenes/Menu.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "match_width_or_height": 1}],
       "children": [
        {"name": "Level3", "components": [
           {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
            "anchored_position": [100, 100], "size_delta": [200, 80]},
           {"type": "Image", "color": "#ffffff"},
           {"type": "Button", "on_click": [{"target": {"ref": "Menu"}, "component": "UiProbe",
                                            "method": "TakeInt", "argument": "Int", "int_value": 3}]}],
         "children": [{"name": "Label", "components": [
           {"type": "Text", "text": "Level 3", "font_size": 32, "alignment": "MiddleCenter"}]}]},
        {"name": "Health", "components": [
           {"type": "RectTransform", "size_delta": [400, 40]},
           {"type": "Slider", "max_value": 500, "value": 500, "whole_numbers": true,
            "on_value_changed": [{"target": {"ref": "Menu"}, "component": "UiProbe", "method": "TakeFloat"}]}]}
      ]}
    ]})");
    // Asked for in lower case although the scene is listed as "Menu": the lookup is expected to
    // ignore case.
    ASSERT_TRUE(engine.scenes().load_now("menu"));
    auto* probe = engine.find("Menu")->get_component<ui_test::Probe>();
    auto* slider = engine.find("Canvas/Health")->get_component<Slider>();
    EXPECT_EQ(slider->value(), 500);
    EXPECT_EQ(engine.find("Canvas/Level3/Label")->get_component<Text>()->alignment, TextAlignment::middle_center);

    auto& ui = UiSystem::of(engine);
    // The button's lower-left corner is at (100, 100) and it measures 200 × 80, so this point lies
    // inside it.
    ui.pointer_down(0, {150, 120});
    ui.pointer_up(0, {150, 120});
    engine.frame(ui_test::frame_time);
    slider->set_value(120.4f);
    // Whole numbers round 120.4 to 120. Loading the value 500 has left no entry before "int 3".
    EXPECT_THAT(probe->calls, ElementsAre("int 3", "float 120"));
}

TEST_F(UiSceneFile, AnAssetArgumentLoadsAsTheKindTheMethodTakes) {
    std::filesystem::create_directories(root / "audio");
    // The loader keeps just the first line without its newline, so the probe sees "click sound".
    write("audio/click.clip", "click sound\n");
    write("scenes/Menu.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Sound", "components": [
         {"type": "Button", "on_click": [
            {"target": {"ref": "Menu"}, "component": "UiProbe", "method": "TakeClip",
             "argument": "Asset", "asset_path": "audio/click.clip"},
            {"target": {"ref": "Menu"}, "component": "UiProbe", "method": "TakeClip",
             "argument": "Asset", "asset_path": "audio/missing.clip"},
            {"target": {"ref": "Menu"}, "component": "UiProbe", "method": "Ping"}]}]}
    ]})");
    // Loading succeeds although one binding names a file that does not exist; the failure shows up
    // in that one call.
    ASSERT_TRUE(engine.scenes().load_now("Menu"));
    // Runs the bindings directly, so this scene needs no canvas, pointer event or frame.
    engine.find("Sound")->get_component<Button>()->click();
    // The missing file is reported by the guard; the other calls go through.
    EXPECT_THAT(engine.find("Menu")->get_component<ui_test::Probe>()->calls, ElementsAre("clip click sound", "Ping"));
}

}  // namespace
