/*
 * Checks a slider's value rules and how the value shows on screen. Changes made through the
 * setters or by dragging are clamped to the range and reported to the bindings, while the load
 * functions and reflected field writes assign silently. The fixture wires bindings to a probe that
 * logs its calls as text, so a test can compare both the order and the number of notifications.
 */
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/reflect.hpp"
#include "platform/ui/slider.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Sliders : ui_test::UiScene {
    GameObject* listener = nullptr;
    ui_test::Probe* probe = nullptr;
    Slider* slider = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        listener = &engine.create_object("Listener");
        probe = &listener->add_component<ui_test::Probe>();
        slider = &image("Slider", {0, 0}, {400, 40}).add_component<Slider>();
    }
    MethodBinding bind(std::string method) {
        MethodBinding b;
        b.target = listener;
        b.component = "UiProbe";
        b.method = std::move(method);
        return b;
    }
    // Assigns by reflected field name instead of through the setters. The name must be a
    // registered field, because the lookup result is used directly.
    void set_field(const char* name, const Value& v) { slider->type()->find_field(name)->set(slider, v); }
};

TEST_F(Sliders, ClampsAndFiresItsBindingsOnlyWhenTheValueChanges) {
    slider->load_max_value(10);
    slider->on_value_changed = {bind("TakeFloat"), bind("Ping")};

    slider->set_value(25);  // above the maximum
    EXPECT_EQ(slider->value(), 10);
    slider->set_value(10);  // no change, no call
    slider->set_value(-3);
    EXPECT_EQ(slider->value(), 0);
    slider->set_value_without_notify(4);
    EXPECT_EQ(slider->value(), 4);
    // Setting 25 reports the clamped 10, setting 10 again reports nothing, and -3 reports 0. For
    // each change the bindings run in list order.
    EXPECT_THAT(probe->calls, ElementsAre("float 10", "Ping", "float 0", "Ping"));
}

TEST_F(Sliders, NarrowingTheRangePullsTheValueInAndNotifies) {
    slider->load_max_value(500);
    slider->load_value(500);
    // Attached after the range and value are loaded, so the log starts with the narrowing below.
    slider->on_value_changed = {bind("TakeFloat")};
    slider->set_max_value(4);
    EXPECT_EQ(slider->value(), 4);
    slider->set_min_value(1);  // the value is still inside
    slider->set_whole_numbers(true);
    // Just the drop from 500 to 4 is reported; the new minimum and whole numbers leave 4 as it is.
    EXPECT_THAT(probe->calls, ElementsAre("float 4"));

    slider->set_value(2.6f);
    EXPECT_EQ(slider->value(), 3);
    // 2.6 rounds to 3, and within the range 1 to 4 that is (3 - 1) / (4 - 1).
    EXPECT_FLOAT_EQ(slider->normalized_value(), 2.0f / 3.0f);
}

TEST_F(Sliders, BadNumbersAndAnInvertedRangeStayDefined) {
    slider->set_value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 0);
    slider->set_max_value(std::numeric_limits<float>::infinity());  // ignored
    EXPECT_EQ(slider->max_value(), 1);
    slider->load_min_value(5);  // minimum above maximum: the minimum wins
    EXPECT_EQ(slider->value(), 5);
    // With a minimum of 5 and a maximum of 1 the span is negative, so the result is a fixed 0
    // instead of a division by it.
    EXPECT_EQ(slider->normalized_value(), 0);
}

TEST_F(Sliders, SceneDataAssignsWithoutNotifyingInAnyFieldOrder) {
    slider->on_value_changed = {bind("Ping")};
    // Scene files list fields alphabetically: the maximum comes before the value.
    set_field("max_value", 500);
    set_field("value", 500);
    EXPECT_EQ(slider->value(), 500);
    EXPECT_THAT(probe->calls, IsEmpty());
    // Text that does not convert to a number is refused with an exception.
    EXPECT_THROW(set_field("value", "lots"), FieldError);

    // A copy keeps range and value.
    GameObject& copy = engine.instantiate(slider->game_object());
    EXPECT_EQ(copy.get_component<Slider>()->value(), 500);
    EXPECT_THAT(probe->calls, IsEmpty());
}

TEST_F(Sliders, FillAndHandleFollowTheValue) {
    RectTransform& track = rect("Track", {0, 0}, {0, 0}, &slider->game_object());
    track.anchor_min = {0, 0};
    track.anchor_max = {1, 1};
    RectTransform& fill = rect("Fill", {0, 0}, {0, 0}, &track.game_object());
    RectTransform& handle = rect("Handle", {0, 0}, {20, 0}, &track.game_object());
    slider->fill_rect = &fill;
    slider->handle_rect = &handle;
    slider->load_max_value(4);

    slider->set_value(1);
    EXPECT_EQ(fill.anchor_min, (Vec2{0, 0}));
    // A value of 1 in 0 to 4 is a quarter, so the fill's right anchor moves to 0.25 while both
    // handle anchors meet at that point.
    EXPECT_EQ(fill.anchor_max, (Vec2{0.25f, 1}));
    EXPECT_EQ(handle.anchor_min, (Vec2{0.25f, 0}));
    EXPECT_EQ(handle.anchor_max, (Vec2{0.25f, 1}));
    // The filled part covers the first quarter of the 400-unit track.
    EXPECT_FLOAT_EQ(fill.world_rect().max.x, 960 - 200 + 100);

    slider->direction = SliderDirection::top_to_bottom;
    slider->set_value(3);
    // Running from the top, a value of 3 out of 4 fills the upper three quarters, so the fill
    // starts at 1 - 0.75 = 0.25.
    EXPECT_EQ(fill.anchor_min, (Vec2{0, 0.25f}));
    EXPECT_EQ(fill.anchor_max, (Vec2{1, 1}));
    EXPECT_EQ(handle.anchor_min, (Vec2{0, 0.25f}));
}

TEST_F(Sliders, PressingAndDraggingMoveTheValueAlongTheTrack) {
    slider->load_max_value(10);
    slider->on_value_changed = {bind("TakeFloat")};
    // The 400-unit slider spans x 760 … 1160 on screen.
    ui().pointer_down(3, {860, 540});
    engine.frame(ui_test::frame_time);
    // Pixel 860 is 100 units into the 400-unit track, a quarter of the maximum 10.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    ui().pointer_move(3, {2000, 900});  // past the end, and far off the slider
    engine.frame(ui_test::frame_time);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    ui().pointer_up(3, {2000, 900});
    // The release above is still queued at this point and is handled in the same frame as the
    // refused press. That press is at the left end and would give 0 if it were accepted.
    slider->interactable = false;
    ui().pointer_down(3, {760, 540});
    engine.frame(ui_test::frame_time);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_THAT(probe->calls, ElementsAre("float 2.5", "float 10"));
}

}  // namespace
