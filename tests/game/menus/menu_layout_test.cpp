// The menu scene's panels as it lays them out: on a 16:9, an 18:9 and a 4:3 screen, no two of a
// panel's buttons, cards and titles meet, none leaves the screen, and none slips under the ad banner.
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

struct MenuScene : ::testing::TestWithParam<Vec2> {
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

// A menu panel and how to read it: its children are its elements, but for those it leaves out
// (backgrounds, and groups whose parts sit on a card already checked) and those it opens up
// (a grid of buttons: each button is an element).
struct PanelCase {
    const char* path;
    std::vector<std::string> leave_out, open_up;
};

class MenuLayout : public MenuScene {
protected:
    void expect_laid_out(const PanelCase& c) {
        GameObject* panel = engine.find_any(c.path);
        GameObject* banner = engine.find_any("AdsOverlay/Banner");
        ASSERT_NE(panel, nullptr) << c.path;
        ASSERT_NE(banner, nullptr);
        panel->set_active(true);
        ui::Screen::set_size(GetParam());
        const ui::Rect screen{{0, 0}, GetParam()};
        const ui::Rect banner_rect = ui::placement_of(*banner).screen_rect();
        const auto listed = [](const std::vector<std::string>& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        std::vector<std::pair<std::string, ui::Rect>> elements;
        const auto add = [&](const GameObject& o, const std::string& name) {
            if (o.active_self() && o.get_component<ui::RectTransform>())
                elements.emplace_back(name, ui::placement_of(o).screen_rect());
        };
        for (const auto& child : panel->children()) {
            if (listed(c.leave_out, child->name())) continue;
            if (!listed(c.open_up, child->name())) add(*child, child->name());
            else
                for (const auto& part : child->children()) add(*part, child->name() + "/" + part->name());
        }
        ASSERT_GE(elements.size(), 3u) << c.path;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto& [name, r] = elements[i];
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max)) << c.path << ": " << name << " leaves the screen";
            EXPECT_FALSE(overlap(r, banner_rect)) << c.path << ": " << name << " goes under the banner";
            for (std::size_t j = i + 1; j < elements.size(); ++j)
                EXPECT_FALSE(overlap(r, elements[j].second)) << c.path << ": " << name << " meets " << elements[j].first;
        }
    }
};

TEST_P(MenuLayout, EveryPanelsElementsNeitherMeetNorLeaveTheScreenNorGoUnderTheBanner) {
    const std::vector<PanelCase> panels = {
        {"Canvas/MainPanel", {"Backdrop"}, {}},
        {"Canvas/LevelSelectionPanel", {"Backdrop"}, {"Grid"}},
        // The name, blurb, price and buttons stand on the information card.
        {"Canvas/CharacterSelectionPanel", {"TopBar", "Chars"}, {}},
        {"Canvas/RewardStorePanel", {"Backdrop"}, {"Slots"}},
        {"Canvas/PrivacyPolicyPanel", {"Backdrop"}, {}},
    };
    for (const PanelCase& c : panels) expect_laid_out(c);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::Values(Vec2{1280, 720}, Vec2{1440, 720}, Vec2{960, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
