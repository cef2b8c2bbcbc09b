// The scene's look in pixels: the sky's gradient, soft shadow edges at every quality, and fog
// lifting far objects into the sky colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_quality.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;
using render_test::height;
using render_test::width;

namespace {

struct LookRenderTest : render_test::RenderFixture {
    RenderSettings& add_settings() { return engine.create_object("Look").add_component<RenderSettings>(); }
};

TEST_F(LookRenderTest, TheSkyRunsFromAPaleHorizonUpToADeeperBlue) {
    // Looking level, so the middle row is the horizon; the sun is behind the camera.
    add_camera({0, 1, 0}, {0, 1, 10});
    add_light({40, 180, 0});
    add_settings().sky = true;
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    const int x = width / 3;
    const Pixel horizon = picture.at(x, height / 2 + 1), top = picture.at(x, height - 1);
    EXPECT_GT(horizon.brightness(), top.brightness() + 0.1f);
    EXPECT_GT(top.b, top.r + 40) << "the top is blue";
    // Blue deepens steadily going up: no row is paler than the one below it.
    for (int y = height / 2 + 2; y < height; ++y)
        ASSERT_LE(picture.at(x, y).r, picture.at(x, y - 1).r + 1) << "row " << y;
}

TEST_F(LookRenderTest, ShadowEdgesAreSoftAtEveryQuality) {
    for (Quality q : {Quality::low, Quality::medium, Quality::high}) {
        set_render_quality(q);
        // A tall post casting onto the ground, seen from straight above.
        Camera& camera = add_camera({0, 5, 0}, {0, 0, 0.01f});
        add_light({60, 90, 0});
        add_mesh(MeshKind::plane, {0, 0, 0}, {2, 1, 2});
        add_mesh(MeshKind::box, {-2, 1.5f, 0}, {1, 3, 6});
        engine.frame(1.0 / 60);
        const Picture picture = draw();
        // Along a row through the shadow, from the post out over the lit ground.
        const int y = int(camera.world_to_screen_point({0, 0, 0}).y);
        const int from = int(camera.world_to_screen_point({-1.3f, 0, 0}).x);
        const int to = int(camera.world_to_screen_point({4, 0, 0}).x);
        float darkest = 1, brightest = 0;
        for (int x = from; x <= to; ++x) {
            darkest = std::min(darkest, picture.at(x, y).brightness());
            brightest = std::max(brightest, picture.at(x, y).brightness());
        }
        ASSERT_GT(brightest, darkest + 0.2f) << quality_name(q) << ": the row crosses a shadow edge";
        int between = 0;
        for (int x = from; x <= to; ++x) {
            const float b = picture.at(x, y).brightness();
            if (b > darkest + 0.1f * (brightest - darkest) && b < brightest - 0.1f * (brightest - darkest)) ++between;
        }
        EXPECT_GE(between, 2) << quality_name(q) << ": a hard edge jumps from shadow to light";
        std::vector<GameObject*> made;
        for (const auto& root : engine.roots()) made.push_back(root.get());
        for (GameObject* o : made) engine.destroy(*o);
        engine.frame(1.0 / 60);
    }
}

// A ground facing the sun stays out of the shadow map, as nothing lies beneath it; a raised
// sheet still shadows the ground whichever way it faces, once something it can shade is beneath.
TEST_F(LookRenderTest, ARaisedSheetShadowsTheGroundWhicheverWayItFaces) {
    struct Case {
        const char* name;
        float turn;         // about x: 0 faces the sun, 180 turns its back to it
        bool box_beneath;   // a small box under the sheet, which the sheet can shade
    };
    for (const Case c : {Case{"facing the sun, a box beneath", 0, true}, Case{"back to the sun", 180, false}}) {
        // The sun 60° up in the west: a sheet 2 m up throws its shadow about 1.15 m east.
        Camera& camera = add_camera({0, 5, 0}, {0, 0, 0.01f});
        add_light({60, 90, 0});
        add_mesh(MeshKind::plane, {0, 0, 0}, {2, 1, 2});
        MeshRenderer& sheet = add_mesh(MeshKind::plane, {0, 2, 0}, {0.2f, 1, 0.2f});
        sheet.transform().set_euler_angles({c.turn, 0, 0});
        if (c.box_beneath) add_mesh(MeshKind::box, {-0.5f, 0.1f, 0}, {0.2f, 0.2f, 0.2f});
        engine.frame(1.0 / 60);
        const Picture picture = draw();
        auto ground = [&](Vec3 at) {
            const Vec3 s = camera.world_to_screen_point(at);
            return picture.at(int(s.x), int(s.y)).brightness();
        };
        EXPECT_LT(ground({1.8f, 0, 0}), ground({-3, 0, 0}) - 0.2f) << c.name;
        std::vector<GameObject*> made;
        for (const auto& root : engine.roots()) made.push_back(root.get());
        for (GameObject* o : made) engine.destroy(*o);
        engine.frame(1.0 / 60);
    }
}

TEST_F(LookRenderTest, FogLiftsAFarObjectTowardsTheSkyColour) {
    Camera& camera = add_camera({0, 1, 0}, {0, 1, 10});
    camera.far_clip_plane = 500;
    add_light({40, 180, 0});
    RenderSettings& settings = add_settings();
    settings.sky = true;
    settings.sky_horizon = {0.8f, 0.9f, 1.0f, 1};
    MeshRenderer& near_box = add_mesh(MeshKind::box, {-1.5f, 1, 6});
    MeshRenderer& far_box = add_mesh(MeshKind::box, {30, 1, 120}, {20, 20, 20});
    near_box.color = far_box.color = {0.2f, 0.15f, 0.1f, 1};
    auto distance_to_sky = [&](const Picture& picture, Vec3 world) {
        const Vec3 s = camera.world_to_screen_point(world);
        const Pixel p = picture.at(int(s.x), int(s.y));
        return std::abs(p.r - 204) + std::abs(p.g - 230) + std::abs(p.b - 255);
    };
    engine.frame(1.0 / 60);
    const Picture clear = draw();
    settings.fog_start = 10;
    settings.fog_end = 150;
    const Picture foggy = draw();
    const Vec3 near_face{-1.5f, 1, 5.5f}, far_face{30, 1, 110};
    EXPECT_NEAR(distance_to_sky(foggy, near_face), distance_to_sky(clear, near_face), 6) << "near things stay clear";
    EXPECT_LT(distance_to_sky(foggy, far_face), distance_to_sky(clear, far_face) / 2);
}

// A ground with a pattern is not one colour, yet keeps about the brightness of its own colour.
TEST_F(LookRenderTest, GroundPatternsVaryTheGroundAroundItsColour) {
    add_camera({0, 30, -0.01f}, {0, 0, 0});
    add_light({90, 0, 0});
    MeshRenderer& ground = add_mesh(MeshKind::plane, {0, 0, 0}, {6, 1, 6});
    ground.color = {0.8f, 0.72f, 0.54f, 1};
    ground.receive_shadows = false;
    engine.frame(1.0 / 60);
    auto spread_and_mean = [&](Surface surface) {
        ground.surface = surface;
        const Picture picture = draw();
        float low = 1, high = 0, sum = 0;
        int count = 0;
        for (int y = height / 4; y < height * 3 / 4; y += 3)
            for (int x = width / 4; x < width * 3 / 4; x += 3) {
                const float b = picture.at(x, y).brightness();
                low = std::min(low, b);
                high = std::max(high, b);
                sum += b;
                ++count;
            }
        return std::pair{high - low, sum / float(count)};
    };
    const auto [plain_spread, plain_mean] = spread_and_mean(Surface::plain);
    EXPECT_LT(plain_spread, 0.02f);
    ASSERT_GT(plain_mean, 0.2f);
    for (Surface surface : {Surface::grass, Surface::road, Surface::concrete, Surface::sand, Surface::ash}) {
        const auto [spread, mean] = spread_and_mean(surface);
        EXPECT_GT(spread, 0.06f) << "surface " << int(surface);
        EXPECT_NEAR(mean, plain_mean, plain_mean * 0.25f) << "surface " << int(surface);
    }
}

}  // namespace

namespace {

// Counts pixels along a row that are neither the background nor the box's face: the blend of
// both that anti-aliasing leaves on a slanted edge.
TEST_F(LookRenderTest, HighQualitySmoothsSlantedEdgesAndLowLeavesThemStepped) {
    int blended[2] = {};
    const Quality qualities[2] = {Quality::low, Quality::high};
    for (int i = 0; i < 2; ++i) {
        set_render_quality(qualities[i]);
        add_camera({0, 0, -4}, {0, 0, 0});
        GameObject& o = engine.create_object("Tilted");
        o.transform().set_euler_angles({0, 0, 20});
        MeshRenderer& m = o.add_component<MeshRenderer>();
        m.color = {1, 1, 1, 1};
        engine.frame(1.0 / 60);
        const Picture picture = draw();
        for (int y = height / 2 - 40; y < height / 2 + 40; ++y)
            for (int x = 0; x < width; ++x) {
                const float b = picture.at(x, y).brightness();
                if (b > 0.08f && b < 0.92f * picture.at(width / 2, height / 2).brightness()) ++blended[i];
            }
        std::vector<GameObject*> made;
        for (const auto& root : engine.roots()) made.push_back(root.get());
        for (GameObject* g : made) engine.destroy(*g);
        engine.frame(1.0 / 60);
    }
    EXPECT_LT(blended[0], 8) << "low quality draws no blended edge pixels";
    EXPECT_GT(blended[1], 80) << "high quality blends the edges of the tilted box";
}

}  // namespace

namespace {

// A view whose size is not a multiple of the blocks the smoothing works in: a slanted edge
// running into the last columns on the right must be smoothed there as it is on the left.
TEST(EdgeSmoothingAtTheBorder, SlantedEdgesAreSmoothedUpToBothSidesOfAnOddSizedView) {
    constexpr int odd_width = 483, odd_height = 273;
    Engine engine;
    WindowSettings settings;
    settings.width = odd_width;
    settings.height = odd_height;
    settings.offscreen = true;
    settings.vsync = false;
    Renderer& renderer = engine.system<Renderer>();
    try {
        renderer.open(settings);
    } catch (const RenderError& e) {
        FAIL() << "no offscreen GL context: " << e.what();
    }
    set_render_quality(Quality::high);
    GameObject& camera = engine.create_object("Main Camera");
    camera.set_tag("MainCamera");
    camera.transform().set_position({0, 0, -4});
    camera.transform().look_at({0, 0, 0});
    camera.add_component<Camera>().clear_color = {0, 0, 0, 1};
    // Two tall, flat, tilted boards, each standing across one side of the view (at four metres
    // the view's half width is 4.09 m), so each has a slanted edge running through its side's
    // last columns.
    for (float x : {-4.09f, 4.09f}) {
        GameObject& board = engine.create_object("Board");
        board.transform().set_position({x, 0, 0});
        board.transform().set_euler_angles({0, 0, 20});
        board.transform().set_local_scale({1, 20, 0.01f});
        board.add_component<MeshRenderer>().color = {1, 1, 1, 1};
    }
    engine.frame(1.0 / 60);
    renderer.render();
    const Picture picture = renderer.read_pixels();
    float face = 0;
    for (int y = 0; y < odd_height; ++y)
        for (int x = 0; x < odd_width; ++x) face = std::max(face, picture.at(x, y).brightness());
    ASSERT_GT(face, 0.2f);
    auto blended_in_columns = [&](int from, int to) {
        int count = 0;
        for (int y = 0; y < odd_height; ++y)
            for (int x = from; x < to; ++x) {
                const float b = picture.at(x, y).brightness();
                if (b > 0.08f * face && b < 0.92f * face) ++count;
            }
        return count;
    };
    EXPECT_GE(blended_in_columns(0, 3), 8) << "the left edge is smoothed";
    // Unsmoothed, the right-hand columns hold five such pixels, the left none.
    EXPECT_GE(blended_in_columns(odd_width - 3, odd_width), 8) << "the last columns on the right are smoothed";
    set_render_quality(Quality::high);
    ui::Screen::reset();
}

}  // namespace
