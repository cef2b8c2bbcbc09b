/*
 * Runs a UIFader beside an Image through simulated frames and checks the alpha, the object's
 * active flag and the log. A fade in starts opaque, waits out its delay, then clears and switches
 * the object off; a fade out ends opaque and leaves it on. Further tests cover scaled time, a
 * restart through the method's bound name and a call on an inactive object.
 */
#include <gtest/gtest.h>

#include "platform/kits/ui_fader.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

using namespace platform;
using platform::kits::UIFader;

namespace {

constexpr double frame_time = 1.0 / 60.0;

struct Fader : ::testing::Test {
    Engine engine;
    GameObject& object = engine.create_object("UI_fader");
    ui::Image& image = object.add_component<ui::Image>();
    UIFader& fader = object.add_component<UIFader>();
    void run_seconds(double seconds) { engine.run_frames(int(seconds * 60 + 0.5), frame_time); }
};

TEST_F(Fader, FadeInIsTransparentAndInactiveAfterDelayPlusDuration) {
    // A starting alpha other than 1 proves that fade_in sets the alpha itself.
    image.color.a = 0.3f;
    fader.fade_in(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(fader.alpha(), 1.0f);  // opaque at once
    run_seconds(0.5);
    EXPECT_FLOAT_EQ(fader.alpha(), 1.0f);  // the delay has only just run out
    run_seconds(0.5);
    EXPECT_NEAR(fader.alpha(), 0.5f, 1e-3f);
    EXPECT_TRUE(object.active_self());
    run_seconds(0.5);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_FALSE(object.active_self());
    EXPECT_FALSE(fader.is_fading());
}

TEST_F(Fader, RunsOnScaledTime) {
    fader.fade_in(1.0f, 0.0f);
    engine.time().set_time_scale(0);
    run_seconds(2);
    EXPECT_FLOAT_EQ(fader.alpha(), 1.0f);
    // At double scale, half a second of frames covers the whole one-second fade.
    engine.time().set_time_scale(2);
    run_seconds(0.5);
    EXPECT_FALSE(object.active_self());
}

TEST_F(Fader, TheBoundMethodUsesTheFieldsAndARestartBeginsAgain) {
    fader.fade_in_duration = 0.5f;
    fader.fade_in_delay = 0;
    // After 0.25 s this ten-second fade would still be near 0.975, so reaching 0.5 later shows
    // that FadeIn took the 0.5 s field instead.
    fader.fade_in(10, 0);
    run_seconds(0.25);
    engine.call_method(fader, "FadeIn");
    EXPECT_FLOAT_EQ(fader.alpha(), 1.0f);
    run_seconds(0.25);
    EXPECT_NEAR(fader.alpha(), 0.5f, 1e-3f);
    run_seconds(0.25);
    EXPECT_FALSE(object.active_self());
}

TEST_F(Fader, FadeOutEndsOpaqueAndStaysActive) {
    fader.fade_out(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(fader.alpha(), 0.0f);
    run_seconds(0.75);
    EXPECT_FLOAT_EQ(fader.alpha(), 1.0f);
    EXPECT_TRUE(object.active_self());
}

TEST_F(Fader, AnInactiveFaderRefusesWithAWarning) {
    object.set_active(false);
    // The mark limits the search to messages logged by this call.
    const auto mark = log::last_sequence();
    fader.fade_in(1, 0);
    ASSERT_FALSE(log::since(mark).empty());
    EXPECT_EQ(log::since(mark).back().level, log::Level::warning);
    object.set_active(true);
    EXPECT_FALSE(fader.is_fading());
}

}  // namespace
