/*
 * Checks the arithmetic that turns anchors, pivots, sizes and scales into screen rectangles and
 * back. The canvas scale comes first, from the screen size and the scale mode; rectangles are then
 * placed inside their parents in canvas units, and screen points are converted into a rectangle's
 * local space. Expected values are worked out for a 1920 × 1080 reference, so tests that change
 * the screen size rely on the fixture resetting it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;

namespace {

// Compares each axis on its own with a small absolute tolerance and prints both points on failure,
// since scaled positions carry float rounding.
testing::AssertionResult near(Vec2 a, Vec2 b, float tol = 1e-3f) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{} vs {}", a, b);
}

struct Layout : ui_test::UiScene {};

struct CanvasScaleCase {
    Vec2 screen;
    CanvasScaleMode mode;
    float match;
    float expected;
};

TEST_F(Layout, CanvasScalesTheReferenceLayoutToTheScreen) {
    // The ratios of 3840 × 1080 to the reference are 2 in width and 1 in height. Halfway between
    // them in log space is 2^0.5, about 1.414, where a plain average would give 1.5.
    const CanvasScaleCase cases[] = {
        {{1920, 1080}, CanvasScaleMode::scale_with_screen_size, 0.5f, 1.0f},
        {{3840, 2160}, CanvasScaleMode::scale_with_screen_size, 0.5f, 2.0f},
        {{1920, 540}, CanvasScaleMode::scale_with_screen_size, 1.0f, 0.5f},   // follows the height
        {{1920, 540}, CanvasScaleMode::scale_with_screen_size, 0.0f, 1.0f},   // follows the width
        {{3840, 1080}, CanvasScaleMode::scale_with_screen_size, 0.5f, std::sqrt(2.0f)},  // blended in log space
        {{3840, 2160}, CanvasScaleMode::constant_pixel_size, 0.5f, 1.5f},
    };
    // Set for the whole table although just the constant_pixel_size row uses it; the other rows
    // would miss their expected scale if it leaked into them.
    canvas->scale_factor = 1.5f;
    for (const auto& c : cases) {
        Screen::set_size(c.screen);
        canvas->scale_mode = c.mode;
        canvas->match_width_or_height = c.match;
        EXPECT_NEAR(canvas->scale(), c.expected, 1e-5f) << fmt::format("screen {} match {}", c.screen, c.match);
        // Canvas size times scale must give the screen back: at 3840 × 2160 with scale 1.5 the
        // canvas is 2560 × 1440 units.
        EXPECT_TRUE(near(canvas->size() * canvas->scale(), c.screen));
    }
}

TEST_F(Layout, DegenerateScreenAndReferenceKeepAPositiveScale) {
    Screen::set_size({0, -5});
    // Both components are raised to at least 1, which keeps later divisions by the screen size
    // defined.
    EXPECT_EQ(Screen::size(), (Vec2{1, 1}));
    canvas->reference_resolution = {0, 0};
    EXPECT_GT(canvas->scale(), 0.0f);
    canvas->scale_mode = CanvasScaleMode::constant_pixel_size;
    canvas->scale_factor = 0;
    EXPECT_GT(canvas->scale(), 0.0f);
}

struct LocalCase {
    Vec2 anchor_min, anchor_max, pivot, anchored_position;
    Vec2 screen;
    Vec2 expected_local;
};

TEST_F(Layout, ScreenPointConvertsIntoLocalSpaceRelativeToThePivot) {
    const LocalCase cases[] = {
        // Centred 200×100 rectangle, pivot in the middle, moved right and up.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, at(100, 50), {0, 0}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, at(200, 100), {100, 50}},
        // Stretched over the canvas: the pivot sits where it says on the canvas.
        {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {960, 540}, {960, 540}},
        {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {1920, 1080}, {0, 0}},
        {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {-1920, -1080}},
        // Anchored to the bottom-left corner, pivot at its right edge.
        {{0, 0}, {0, 0}, {1, 0.5f}, {300, 200}, {250, 200}, {-50, 0}},
    };
    for (const auto& c : cases) {
        // The size stays the same in every row. With stretched anchors it is added to the canvas
        // size, but the pivot's place, which the expected values are measured from, does not
        // depend on it.
        RectTransform& r = rect("r", c.anchored_position, {200, 100});
        r.anchor_min = c.anchor_min;
        r.anchor_max = c.anchor_max;
        r.pivot = c.pivot;
        EXPECT_TRUE(near(r.screen_to_local(c.screen), c.expected_local))
            << fmt::format("pivot {} anchors {}-{} point {}", c.pivot, c.anchor_min, c.anchor_max, c.screen);
        engine.destroy_immediate(r.game_object());
    }
}

TEST_F(Layout, LocalSpaceIsInCanvasUnitsOnAScaledScreen) {
    Screen::set_size({3840, 2160});  // canvas scale 2
    RectTransform& r = rect("r", {0, 0}, {200, 100});
    // An offset of 200 pixels right and 100 down becomes (100, -50) units at scale 2, so local y
    // grows upwards.
    EXPECT_TRUE(near(r.screen_to_local({1920 + 200, 1080 - 100}), {100, -50}));
    EXPECT_TRUE(near(r.rect().min, {-100, -50}));
    EXPECT_TRUE(near(r.world_rect().min, {1920 - 200, 1080 - 100}));
    EXPECT_TRUE(near(r.world_rect().max, {1920 + 200, 1080 + 100}));
}

TEST_F(Layout, WorldRectFollowsAnchorsPivotSizeAndScale) {
    Screen::set_size({3840, 2160});
    // A panel inset by 100 × 50 canvas units on every side.
    RectTransform& panel = rect("Panel", {0, 0}, {-200, -100});
    panel.anchor_min = {0, 0};
    panel.anchor_max = {1, 1};
    // With stretched anchors the size is relative to the parent: 1920 - 200 = 1720 units, or 3440
    // pixels, centred from 200 to 3640.
    EXPECT_TRUE(near(panel.world_rect().min, {200, 100}));
    EXPECT_TRUE(near(panel.world_rect().max, {3640, 2060}));

    // A corner badge pinned 10 units inside the panel's top-right corner.
    RectTransform& badge = rect("Badge", {-10, -10}, {100, 50}, &panel.game_object());
    badge.anchor_min = badge.anchor_max = badge.pivot = {1, 1};
    // The pivot sits 20 pixels inside the panel corner (3640, 2060), at (3620, 2040). The badge is
    // 200 × 100 pixels and extends left and down from there.
    EXPECT_TRUE(near(badge.world_rect().min, {3420, 1940}));
    EXPECT_TRUE(near(badge.world_rect().max, {3620, 2040}));
    // The lower edges belong to the rectangle; one pixel further left is outside.
    EXPECT_TRUE(badge.contains_screen_point({3420, 1940}));
    EXPECT_FALSE(badge.contains_screen_point({3419, 1940}));

    // The transform's scale grows it around its pivot, which stays put.
    badge.game_object().transform().set_local_scale({2, 2, 1});
    EXPECT_TRUE(near(badge.world_rect().min, {3220, 1840}));
    EXPECT_TRUE(near(badge.world_rect().max, {3620, 2040}));
    // The point is (-100, -50) pixels from the pivot, and canvas scale 2 times local scale 2 makes
    // one local unit 4 pixels.
    EXPECT_TRUE(near(badge.screen_to_local({3520, 1990}), {-25, -12.5f}));
}

TEST_F(Layout, ObjectsWithoutARectFillTheirParent) {
    RectTransform& panel = rect("Panel", {100, 0}, {400, 300});
    GameObject& group = engine.create_object("Group", &panel.game_object());
    GameObject& inner = image("Inner", {0, 0}, {50, 50}, &group);
    const Rect group_rect = placement_of(group).screen_rect();
    EXPECT_TRUE(near(group_rect.min, panel.world_rect().min));
    EXPECT_TRUE(near(group_rect.max, panel.world_rect().max));
    EXPECT_TRUE(near(inner.get_component<RectTransform>()->world_rect().center(), at(100, 0)));
}

TEST_F(Layout, SetScreenPositionPutsThePivotOnThePoint) {
    // The canvas scale is 2/3 here and the panel halves it, so one unit inside the panel is a
    // third of a pixel. The conversion has to undo both factors and the panel's offset.
    Screen::set_size({1280, 720});
    RectTransform& panel = rect("Panel", {-40, 30}, {400, 300});
    panel.game_object().transform().set_local_scale({0.5f, 0.5f, 1});
    RectTransform& marker = rect("Marker", {0, 0}, {20, 20}, &panel.game_object());
    marker.pivot = {0.5f, 0};
    marker.set_screen_position({100, 650});
    EXPECT_TRUE(near(marker.placement().origin, {100, 650}));
}

}  // namespace
