// Lit meshes seen through a camera: lighting, shadows and where things land on screen.
#include <cmath>
#include <string>

#include "platform/math/helpers.hpp"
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

struct SceneRenderTest : render_test::RenderFixture {
    MeshRenderer& add_mesh(MeshKind kind, Vec3 position, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
        GameObject& o = engine.create_object("Mesh");
        o.transform().set_position(position);
        o.transform().set_euler_angles(euler);
        o.transform().set_local_scale(scale);
        MeshRenderer& m = o.add_component<MeshRenderer>();
        m.mesh = kind;
        m.color = {0.8f, 0.8f, 0.8f, 1};
        return m;
    }
    Pixel pixel_at(const Picture& picture, const Camera& camera, Vec3 world) {
        const Vec3 s = camera.world_to_screen_point(world);
        return picture.at(int(s.x), int(s.y));
    }
};

TEST_F(SceneRenderTest, BoxSideFacingTheLightIsBrighterAndTheBoxSitsWhereTheCameraProjectsIt) {
    Camera& camera = add_camera({0, 1.5f, -5}, {0, 0.5f, 0});
    // The light travels along +x (heading 90) and a little down.
    add_light({20, 90, 0}, true);
    add_mesh(MeshKind::box, {0, 0.5f, 0}, {0, 45, 0});
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);

    // Rotated by 45°, the box shows two faces: the one facing -x takes the light, the one
    // facing +x only gets ambient light.
    const float d = 0.5f * std::sqrt(0.5f);
    const Pixel lit = pixel_at(picture, camera, {-d, 0.5f, -d});
    const Pixel dark = pixel_at(picture, camera, {d, 0.5f, -d});
    EXPECT_GT(lit.brightness(), dark.brightness() + 0.15f);
    EXPECT_GT(dark.brightness(), 0.05f) << "the shadowed side still gets ambient light";

    // The silhouette spans from the left vertical edge to the right one as projected.
    const float y = camera.world_to_screen_point({0, 0.5f, 0}).y;
    int left = width, right = -1;
    for (int x = 0; x < width; ++x)
        if (picture.at(x, int(y)).brightness() > 0.02f) left = std::min(left, x), right = std::max(right, x);
    const float edge = std::sqrt(0.5f);
    EXPECT_NEAR(left, camera.world_to_screen_point({-edge, 0.5f, 0}).x, 2.0);
    EXPECT_NEAR(right, camera.world_to_screen_point({edge, 0.5f, 0}).x, 2.0);
    const Vec3 centre = camera.world_to_screen_point({0, 0.5f, 0});
    EXPECT_TRUE(render_test::near_colour(picture.at(int(centre.x), int(centre.y + 60)), 0, 0, 0))
        << "above the box is the clear colour";
}

TEST_F(SceneRenderTest, ShadowMapDarkensTheGroundUnderABoxOnlyWhenShadowsAreOn) {
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        for (const auto& root : engine.roots()) engine.destroy(*root);
        engine.frame(1.0 / 60);
        Camera& camera = add_camera({0, 6, -6}, {0, 0, 0});
        add_light({90, 0, 0}, shadows);  // straight down
        add_mesh(MeshKind::plane, {0, 0, 0});
        add_mesh(MeshKind::box, {0, 1.5f, 0});
        engine.frame(1.0 / 60);
        const Picture picture = draw();
        const float under = pixel_at(picture, camera, {0, 0, 0}).brightness();
        const float open = pixel_at(picture, camera, {2.5f, 0, 0}).brightness();
        if (shadows) EXPECT_LT(under, open * 0.7f);
        else EXPECT_NEAR(under, open, 0.02f);
    }
}

TEST_F(SceneRenderTest, EveryMeshKindDrawsAtItsPlaceAndKindsAreDrawnInOneCallEach) {
    Camera& camera = add_camera({0, 0, -12}, {0, 0, 0});
    add_light({30, 30, 0}, true);
    const MeshKind kinds[] = {MeshKind::box,         MeshKind::sphere,           MeshKind::capsule,
                              MeshKind::cylinder,    MeshKind::cone,             MeshKind::rounded_box,
                              MeshKind::rounded_cylinder, MeshKind::wedge};
    constexpr int count = int(std::size(kinds));
    // Two of each kind, a column per kind in two rows of four columns.
    auto place = [](int i, float up) { return Vec3{float(i % 4) * 2.5f - 3.75f, float(i / 4) * 5 - 3.5f + up, 0}; };
    for (int i = 0; i < count; ++i) {
        add_mesh(kinds[i], place(i, 0));
        add_mesh(kinds[i], place(i, 2.5f));
    }
    add_mesh(MeshKind::box, {0, 0, -40});  // behind the camera: culled
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(pixel_at(picture, camera, place(i, 0) + Vec3{0, 0, -0.2f}).brightness(), 0.1f);
    }
    const RenderStats& stats = renderer->stats();
    EXPECT_EQ(stats.meshes_drawn, 2 * count);
    EXPECT_EQ(stats.meshes_culled, 1);
    // One shadow draw and one lit draw per kind (the scene has no UI).
    EXPECT_EQ(stats.draw_calls, 2 * count);
}

// Each surface, taking shadows or not, is drawn by a program of its own at each quality: every
// one of them must be given the frame's view and light.
TEST_F(SceneRenderTest, EverySurfaceIsLitByTheFrameLightAtEveryQuality) {
    Camera& camera = add_camera({0, 1, -10}, {0, 0, 0});
    add_light({20, 90, 0}, true);
    constexpr int surfaces = 10;
    auto place = [](int i) { return Vec3{float(i % 5) * 2 - 4, float(i / 5) * 2.5f - 1.25f, 0}; };
    for (int i = 0; i < surfaces; ++i) {
        MeshRenderer& m = add_mesh(MeshKind::box, place(i), {0, 45, 0});
        m.surface = static_cast<Surface>(i);
        m.receive_shadows = i % 2 == 0;
        m.cast_shadows = false;  // side by side along the light, they would shade one another
    }
    engine.frame(1.0 / 60);
    const float d = 0.5f * std::sqrt(0.5f);
    for (Quality q : {Quality::low, Quality::medium, Quality::high}) {
        set_render_quality(q);
        const Picture picture = draw();
        for (int i = 0; i < surfaces; ++i) {
            SCOPED_TRACE(std::string(quality_name(q)) + " surface " + std::to_string(i));
            const float lit = pixel_at(picture, camera, place(i) + Vec3{-d, 0, -d}).brightness();
            const float dark = pixel_at(picture, camera, place(i) + Vec3{d, 0, -d}).brightness();
            EXPECT_GT(lit, dark + 0.1f);
            EXPECT_GT(dark, 0.05f);
        }
    }
}

// Low quality draws the scene at a lower resolution and scales it up to the screen: it must
// still cover the whole view, with things where the camera (which measures the screen's own
// pixels) projects them.
TEST_F(SceneRenderTest, ASceneDrawnSmallFillsTheViewWithMeshesWhereTheCameraProjectsThem) {
    set_render_quality(Quality::low);
    Camera& camera = add_camera({0, 0, -10}, {0, 0, 0});
    camera.clear_color = {0, 0, 1, 1};
    add_light({30, 30, 0}, false);
    camera.set_pixel_size({float(width), float(height)});
    const Ray ray = camera.screen_point_to_ray({width * 0.85f, height * 0.8f});
    const Vec3 near_corner = ray.origin + normalized(ray.direction) * 10.0f;
    add_mesh(MeshKind::box, near_corner, {}, {0.4f, 0.4f, 0.4f});
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    set_render_quality(Quality::high);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    EXPECT_GT(pixel_at(picture, camera, near_corner).brightness(), 0.2f);
    EXPECT_TRUE(render_test::near_colour(pixel_at(picture, camera, {0, 0, 0}), 0, 0, 255)) << "the view's centre is clear";
    EXPECT_TRUE(render_test::near_colour(picture.at(width - 1, height - 1), 0, 0, 255)) << "the corner is drawn too";
    EXPECT_TRUE(render_test::near_colour(picture.at(0, 0), 0, 0, 255));
}

TEST_F(SceneRenderTest, WithoutAnEnabledCameraTheFrameIsBlack) {
    Camera& camera = add_camera({0, 0, -5}, {0, 0, 0});
    camera.clear_color = {1, 0, 0, 1};
    add_mesh(MeshKind::sphere, {0, 0, 0});
    camera.set_enabled(false);
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    EXPECT_TRUE(render_test::near_colour(picture.at(width / 2, height / 2), 0, 0, 0));
    EXPECT_EQ(Camera::main(engine), nullptr);
    camera.set_enabled(true);
    EXPECT_EQ(Camera::main(engine), &camera);
    EXPECT_TRUE(render_test::near_colour(draw().at(5, 5), 255, 0, 0));
}

// A backdrop camera left on under the game's camera: hidden while a camera above it clears the
// whole view, drawn again when that camera only clears depth or is switched off.
TEST_F(SceneRenderTest, ACameraUnderOneThatClearsTheViewIsNotDrawn) {
    Camera& camera = add_camera({0, 1.5f, -5}, {0, 0.5f, 0});
    camera.depth = 0;
    add_light({40, 30, 0}, true);
    add_mesh(MeshKind::box, {0, 0.5f, 0});
    add_mesh(MeshKind::sphere, {1.5f, 0.5f, 0});
    engine.frame(1.0 / 60);
    const Picture alone = draw();
    const int drawn_alone = renderer->stats().meshes_drawn;
    const int calls_alone = renderer->stats().draw_calls;
    ASSERT_EQ(drawn_alone, 2);

    GameObject& backdrop_object = engine.create_object("Backdrop");
    backdrop_object.transform().set_position({6, 12, -6});
    backdrop_object.transform().look_at({0, 0, 0});
    Camera& backdrop = backdrop_object.add_component<Camera>();
    backdrop.depth = -5;
    backdrop.clear_color = {0, 0, 1, 1};
    engine.frame(1.0 / 60);
    const Picture covered = draw();
    EXPECT_EQ(renderer->stats().meshes_drawn, drawn_alone);
    EXPECT_EQ(renderer->stats().draw_calls, calls_alone);
    ASSERT_EQ(covered.pixels.size(), alone.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < alone.pixels.size(); ++i)
        if (!render_test::near_colour(covered.pixels[i], alone.pixels[i].r, alone.pixels[i].g, alone.pixels[i].b, 0))
            ++differing;
    EXPECT_EQ(differing, 0);

    // Clearing depth only, the game's camera draws over the backdrop's picture.
    camera.clear_flags = ClearFlags::depth_only;
    draw();
    EXPECT_EQ(renderer->stats().meshes_drawn, 2 * drawn_alone);

    // With the game's camera off, the backdrop shows the level on its own colour.
    camera.clear_flags = ClearFlags::solid_color;
    camera.set_enabled(false);
    const Picture backdrop_only = draw();
    EXPECT_EQ(renderer->stats().meshes_drawn, drawn_alone);
    EXPECT_TRUE(render_test::near_colour(backdrop_only.at(2, 2), 0, 0, 255));
}

}  // namespace
