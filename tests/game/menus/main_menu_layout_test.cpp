// The main menu as the menu scene lays it out: on a 16:9, an 18:9 and a 4:3 screen, no two of
// its buttons, cards and titles meet, none leaves the screen, and none slips under the ad banner.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

using namespace platform;

namespace {

struct MainMenuLayout : ::testing::TestWithParam<Vec2> {
    Engine engine;
    void SetUp() override {
        engine.scenes().load_build_list(Assets::root() / "scenes");
        ASSERT_TRUE(engine.scenes().load_now("MainMenu"));
        engine.run_frames(4 * 60, 1.0 / 60.0);  // the banner comes up three seconds in
    }
    void TearDown() override { ui::Screen::reset(); }
};

bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_P(MainMenuLayout, ElementsNeitherMeetNorLeaveTheScreenNorGoUnderTheBanner) {
    GameObject* panel = engine.find_any("Canvas/MainPanel");
    GameObject* banner = engine.find_any("AdsOverlay/Banner");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(banner, nullptr);
    ui::Screen::set_size(GetParam());
    const ui::Rect screen{{0, 0}, GetParam()};
    const ui::Rect banner_rect = ui::placement_of(*banner).screen_rect();

    std::vector<std::pair<std::string, ui::Rect>> elements;
    for (const auto& child : panel->children())  // all but the full-screen backdrop beneath them
        if (child->active_self() && child->name() != "Backdrop" && child->get_component<ui::RectTransform>())
            elements.emplace_back(child->name(), ui::placement_of(*child).screen_rect());
    ASSERT_GE(elements.size(), 12u);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& [name, r] = elements[i];
        EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max)) << name << " leaves the screen";
        EXPECT_FALSE(overlap(r, banner_rect)) << name << " goes under the banner";
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            EXPECT_FALSE(overlap(r, elements[j].second)) << name << " meets " << elements[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuLayout, ::testing::Values(Vec2{1280, 720}, Vec2{1440, 720}, Vec2{960, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
