// The screen edge's red flash follows the character in play being hit, and only that.
#include <gtest/gtest.h>

#include "game/player/HitFlash.hpp"
#include "game/player/PlayerHealth.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/image.hpp"

using namespace platform;

namespace {

constexpr double frame_time = 1.0 / 60.0;

// Both characters carry the same tag and differ only in being active, so the active state is what
// tells which one is in play.
struct HitFlashTest : ::testing::Test {
    Engine engine;
    PlayerHealth& first = add_player("Player1", true);
    PlayerHealth& second = add_player("Player2", false);
    GameObject& flash_object = engine.create_object("HitFlash");
    ui::Image& top = engine.create_object("Top", &flash_object).add_component<ui::Image>();
    ui::Image& left = engine.create_object("Left", &flash_object).add_component<ui::Image>();
    HitFlash* flash = nullptr;

    PlayerHealth& add_player(const char* name, bool active) {
        GameObject& o = engine.create_object(name);
        o.set_tag("Player");
        o.set_active(active);
        return o.add_component<PlayerHealth>();
    }
    void SetUp() override {
        flash = &flash_object.add_component<HitFlash>();
        // Set before the first frame, which also lets the flash run once while the health is still
        // untouched.
        flash->Fade = 0.5f;
        engine.frame(frame_time);
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.25 s gives 15 frames and 0.3 s gives 18.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine.frame(frame_time);
    }
};

TEST_F(HitFlashTest, HitFlashesEveryStripAndItFadesWithinItsTime) {
    EXPECT_EQ(top.color.a, 0) << "clear before any hit";
    first.TotalHeath -= 20;
    engine.frame(frame_time);
    // One frame is 1/30 of the 0.5 s fade, so the margin leaves room for a first step of fading.
    EXPECT_NEAR(top.color.a, flash->PeakAlpha, 0.05f);
    EXPECT_EQ(left.color.a, top.color.a);
    run(0.25f);
    EXPECT_GT(top.color.a, 0);
    // About half the fade has passed, so an even fade would stand near half the peak, under the
    // 0.6 limit.
    EXPECT_LT(top.color.a, flash->PeakAlpha * 0.6f);
    run(0.3f);
    EXPECT_EQ(top.color.a, 0);
    EXPECT_EQ(left.color.a, 0);
}

TEST_F(HitFlashTest, HealingOrSwitchingToAnotherCharacterNeverFlashes) {
    first.TotalHeath += 100;
    engine.frame(frame_time);
    EXPECT_EQ(top.color.a, 0) << "healing";

    // Comparing bare numbers from frame to frame would take this change of character for a hit.
    second.TotalHeath = 40;  // lower than the first character's health
    first.game_object().set_active(false);
    second.game_object().set_active(true);
    engine.frame(frame_time);
    EXPECT_EQ(top.color.a, 0) << "the second character comes into play";

    second.TotalHeath -= 10;
    engine.frame(frame_time);
    EXPECT_GT(top.color.a, 0) << "a hit on the character now in play";
}

}  // namespace
