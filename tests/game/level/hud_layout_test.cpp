// The level's HUD, its start screen and its level-complete panel as the level scene lays them out: on a 16:9, an
// 18:9 and a 4:3 screen, no two of their elements (each with everything drawn on it) meet and all
// of them stay on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

using namespace platform;

namespace {

struct Element {
    std::string name;
    ui::Rect rect;  // its own rectangle and its children's, in screen pixels
};

void grow(ui::Rect& r, const GameObject& object) {
    if (object.get_component<ui::RectTransform>()) {
        const ui::Rect own = ui::placement_of(object).screen_rect();
        r.min = {std::min(r.min.x, own.min.x), std::min(r.min.y, own.min.y)};
        r.max = {std::max(r.max.x, own.max.x), std::max(r.max.y, own.max.y)};
    }
    for (const auto& child : object.children()) grow(r, *child);
}

bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Each child of `parent` as one element.
std::vector<Element> elements_of(const GameObject& parent) {
    std::vector<Element> elements;
    for (const auto& child : parent.children()) {
        ui::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        grow(r, *child);
        elements.push_back({child->name(), r});
    }
    return elements;
}

void expect_apart_on_screen(const std::vector<Element>& elements, Vec2 size) {
    const ui::Rect screen{{0, 0}, size};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        EXPECT_TRUE(screen.contains(a.rect.min) && screen.contains(a.rect.max)) << a.name << " leaves the screen";
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            EXPECT_FALSE(overlap(a.rect, elements[j].rect)) << a.name << " meets " << elements[j].name;
    }
}

struct HudLayout : ::testing::TestWithParam<Vec2> {
    Engine engine;
    void SetUp() override {
        engine.scenes().load_build_list(Assets::root() / "scenes");
        ASSERT_TRUE(engine.scenes().load_now("GamePlay"));
    }
    void TearDown() override { ui::Screen::reset(); }
};

TEST_P(HudLayout, ElementsNeitherMeetNorLeaveTheScreen) {
    GameObject* canvas = engine.find_any("GameCanvas");
    GameObject* hud = engine.find_any("GameCanvas/HUD");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(hud, nullptr);
    // Everything a level can show at once: the banner too.
    canvas->set_active(true);
    for (const auto& child : hud->children()) child->set_active(true);
    ui::Screen::set_size(GetParam());

    const std::vector<Element> elements = elements_of(*hud);
    ASSERT_GE(elements.size(), 6u);
    expect_apart_on_screen(elements, GetParam());
}

// The title shares its row with the stars and the reward: its rectangle is the width its text
// needs, so a rectangle meeting another is text or icons drawn over each other.
TEST_P(HudLayout, LevelCompletePanelKeepsItsStarsTitleRewardAndButtonsApart) {
    GameObject* panel = engine.find_any("Canvas/LevelCompletePanel");
    GameObject* stars = engine.find_any("Canvas/LevelCompletePanel/Stars");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(stars, nullptr);
    panel->set_active(true);
    ui::Screen::set_size(GetParam());

    int star_icons = 0;
    for (const auto& child : stars->children())
        if (auto* image = child->get_component<ui::Image>(); image && image->icon == ui::Icon::star) ++star_icons;
    EXPECT_EQ(star_icons, 3);
    const std::vector<Element> elements = elements_of(*panel);
    ASSERT_GE(elements.size(), 7u);
    expect_apart_on_screen(elements, GetParam());
}

// The start screen's prompt and the controls under it change with the device; with each, the
// title, the play disc, the prompt and its controls line neither meet nor leave the screen.
TEST_P(HudLayout, StartScreenKeepsItsTitleDiscPromptAndControlsApart) {
    ui::Screen::set_size(GetParam());
    const std::vector<std::string> prompts = {"Prompt", "PromptKeyboardMouse", "PromptGamepad"};
    for (const std::string& name : prompts) {
        GameObject* title = engine.find_any("Canvas/TapToStart/Title");
        GameObject* disc = engine.find_any("Canvas/TapToStart/PlayDisc");
        GameObject* prompt = engine.find_any("Canvas/TapToStart/" + name);
        GameObject* controls = engine.find_any("Canvas/TapToStart/" + name + "/Controls");
        ASSERT_TRUE(title && disc && prompt && controls) << name;
        const auto own = [](const GameObject& o) { return ui::placement_of(o).screen_rect(); };
        expect_apart_on_screen({{"Title", own(*title)}, {"PlayDisc", own(*disc)}, {name, own(*prompt)},
                                {name + "/Controls", own(*controls)}},
                               GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(Vec2{1280, 720}, Vec2{1440, 720}, Vec2{960, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
