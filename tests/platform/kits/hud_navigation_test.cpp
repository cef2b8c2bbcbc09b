/*
 * Checks where the HUD puts the marker of an object in the world: over the object while it is in
 * view, and on the padded screen edge with a matching angle when it is not. A test typically moves
 * the target or changes the camera, runs a frame so that the HUD works out the placement, and then
 * reads the result from the element. The later tests cover the source of the lens, the marker
 * image that is moved and switched on or off, and which elements take part at all. The screen's
 * size is shared state outside the engine, so the set-up resets it before each test.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/kits/hud_navigation.hpp"
#include "platform/math/helpers.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

using namespace platform;
using platform::kits::HudNavigation;
using platform::kits::HudNavigationElement;

namespace {

constexpr double frame_time = 1.0 / 60.0;

// Compares each axis on its own, in pixels, and prints both points when they differ.
testing::AssertionResult near(Vec2 a, Vec2 b, float tol = 0.05f) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{} vs {}", a, b);
}

// The 1920×1080 screen seen through a 60-degree lens: a slope of 1 is this many pixels.
const float pixels_per_slope = 540.0f / std::tan(30 * deg2rad);

// Camera and player both start at the origin looking along +z, so a target's position is also its
// offset from the camera. The camera decides where a marker goes; the player is what distances are
// measured from.
struct Markers : ::testing::Test {
    Engine engine;
    GameObject& camera = engine.create_object("Main Camera");
    GameObject& player = engine.create_object("Player");
    HudNavigation& hud = engine.create_object("HUD Navigation System").add_component<HudNavigation>();
    GameObject& target = engine.create_object("Tank");
    HudNavigationElement& element = target.add_component<HudNavigationElement>();

    void SetUp() override {
        ui::Screen::reset();
        hud.set_player_camera(&camera);
        hud.set_player_transform(&player.transform());
        // On the 1920 by 1080 screen this leaves pinned markers x from 50 to 1870 and y from 50 to
        // 1030.
        hud.edge_padding = 50;
    }
    // The placement is worked out during a frame, so the target has to be moved first and the
    // element read afterwards.
    void look_at_target_from(Vec3 position) {
        target.transform().set_position(position);
        engine.frame(frame_time);
    }
};

TEST_F(Markers, MarkedObjectsInViewSitOverTheObject) {
    look_at_target_from({0, 0, 10});
    EXPECT_TRUE(element.is_visible());
    EXPECT_TRUE(element.is_on_screen());
    EXPECT_TRUE(near(element.screen_position(), {960, 540}));

    element.world_offset = {0, 1, 0};
    // With its offset the marked point is (2, 1, 10), which gives slopes of 0.2 and 0.1. At about
    // 935 pixels per slope the marker lands near (1147, 634).
    look_at_target_from({2, 0, 10});
    EXPECT_TRUE(near(element.screen_position(), Vec2{960, 540} + Vec2{0.2f, 0.1f} * pixels_per_slope));
    // The distance runs to the offset point as well, not to the object's origin: the root of 4 + 1
    // + 100, about 10.25.
    EXPECT_NEAR(element.distance_to_player(), length(Vec3{2, 1, 10}), 1e-4f);
}

TEST_F(Markers, OutOfViewMarkersArePinnedToTheScreenEdge) {
    // The angle is in degrees from the screen's right, positive upwards. For the diagonal case the
    // marker leaves the centre (960, 540) at 45 degrees and meets the top limit of 1030 after 490
    // pixels up, so it has also gone 490 across, to 1450. Straight behind there is no sideways
    // direction to follow, and the bottom edge is used.
    const struct {
        Vec3 position;
        Vec2 expected;
        float angle;
    } cases[] = {
        {{100, 0, 10}, {1870, 540}, 0},       // far right, ahead
        {{-5, 0, -10}, {50, 540}, 180},       // behind on the left: still the left edge
        {{0, 0, -10}, {960, 50}, -90},        // straight behind: the bottom edge
        {{100, 100, 10}, {1450, 1030}, 45},   // up and right: the top edge, along the diagonal
        {{0, 0, 0.1f}, {960, 50}, -90},       // closer than the near plane
    };
    for (const auto& c : cases) {
        look_at_target_from(c.position);
        EXPECT_TRUE(element.is_visible());
        EXPECT_FALSE(element.is_on_screen()) << fmt::format("{}", c.position);
        EXPECT_TRUE(near(element.screen_position(), c.expected)) << fmt::format("{}", c.position);
        EXPECT_NEAR(element.edge_angle(), c.angle, 1e-3f);
    }
    element.show_off_screen = false;
    look_at_target_from({100, 0, 10});
    EXPECT_FALSE(element.is_visible());
}

TEST_F(Markers, TheCamerasOwnTurnCounts) {
    camera.transform().set_euler_angles({0, 90, 0});  // now looking along +x
    look_at_target_from({10, 0, 0});
    EXPECT_TRUE(element.is_on_screen());
    EXPECT_TRUE(near(element.screen_position(), {960, 540}));
}

TEST_F(Markers, ARenderingCameraOnTheObjectSetsTheLens) {
    // Half of 90 degrees has a tangent of 1, so the target's slope of 5 / 10 puts the marker half
    // of 540 above the centre, at y = 810.
    camera.add_component<render::Camera>().field_of_view = 90;  // a slope of 1 reaches the top edge
    look_at_target_from({0, 5, 10});
    EXPECT_TRUE(near(element.screen_position(), {960, 540 + 0.5f * 540}));
    // A 10-degree lens sees slopes only up to about 0.09, so the target at 0.5 would be out of
    // view if this value were used.
    hud.camera_lens.field_of_view = 10;  // the component still wins
    engine.frame(frame_time);
    EXPECT_TRUE(element.is_on_screen());
}

TEST_F(Markers, AMarkerImageIsMovedThereAndShownOnlyWithIt) {
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    GameObject& marker = engine.create_object("Marker", &canvas);
    auto& rect = marker.add_component<ui::RectTransform>();
    element.marker = &marker;

    // The smaller screen moves the centre to (640, 360), which shows that the size is read when
    // the marker is placed and is not fixed at 1920 by 1080.
    ui::Screen::set_size({1280, 720});
    look_at_target_from({0, 0, 10});
    EXPECT_TRUE(near(rect.placement().origin, {640, 360}));

    // Without a camera nothing can be projected, so the element hides and its marker image is
    // switched off with it.
    hud.set_player_camera(nullptr);
    engine.frame(frame_time);
    EXPECT_FALSE(element.is_visible());
    EXPECT_FALSE(marker.active_self());

    hud.set_player_camera(&camera);
    engine.frame(frame_time);
    EXPECT_TRUE(marker.active_self());
    target.set_active(false);  // the marked object left play
    // Checked without running a frame: the marker has to go as soon as its element leaves play, or
    // it would stay on the screen for an object that is gone.
    EXPECT_FALSE(marker.active_self());
    ui::Screen::reset();
}

// Only elements enabled on active objects of this engine are placed, however they came and went.
TEST_F(Markers, OnlyElementsInPlayArePlacedAsTheyComeAndGo) {
    // A second engine alive in the same process shows that elements are kept apart by engine; this
    // HUD must not place the other one's tank.
    Engine other;
    auto& elsewhere = other.create_object("Other tank").add_component<HudNavigationElement>();
    GameObject& second = engine.create_object("Jet");
    auto& jet = second.add_component<HudNavigationElement>();
    GameObject& third = engine.create_object("Gun");
    auto& gun = third.add_component<HudNavigationElement>();
    second.transform().set_position({0, 0, 10});
    third.transform().set_position({0, 0, 10});

    // The two ways of being out of play, one for each element: an inactive object here and a
    // disabled component on the next line.
    third.set_active(false);
    jet.set_enabled(false);
    look_at_target_from({0, 0, 10});
    EXPECT_TRUE(element.is_visible());
    EXPECT_FALSE(jet.is_visible());
    EXPECT_FALSE(gun.is_visible());
    EXPECT_FALSE(elsewhere.is_visible());

    jet.set_enabled(true);
    third.set_active(true);
    engine.destroy(target);
    engine.frame(frame_time);  // the tank goes at the end of this frame, after being placed
    engine.frame(frame_time);
    EXPECT_TRUE(jet.is_visible());
    EXPECT_TRUE(gun.is_visible());
    EXPECT_FALSE(elsewhere.is_visible());
}

}  // namespace
