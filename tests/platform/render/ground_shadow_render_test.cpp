// Shadows on the ground from frame to frame: a ground takes its shadow lookups only where some
// caster's shadow can fall, and the shadow map is cleared only where casters were drawn into it,
// so a shadow must follow its caster and leave nothing behind where it was.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/helpers.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_quality.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;

using GroundShadowTest = render_test::RenderFixture;

TEST_F(GroundShadowTest, AShadowFollowsItsCasterAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        MeshKind ground;
        Vec3 scale;
    };
    // The platform is too thick to count as a ground and casts no shadow itself, so it takes
    // lookups all over and shows whatever the map still holds.
    const Case cases[] = {{"a ground plane", MeshKind::plane, {2, 1, 2}},
                          {"a floor slab", MeshKind::box, {20, 0.02f, 20}},
                          {"a tilted floor slab", MeshKind::box, {20, 0.02f, 20}},
                          {"a platform", MeshKind::box, {20, 0.2f, 20}}};
    for (const Case& c : cases)
        for (Quality q : {Quality::low, Quality::high}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(quality_name(q)));
            set_render_quality(q);
            Camera& camera = add_camera({0, 8, 0}, {0, 0, 0.01f});
            add_light({60, 90, 0});  // 60° up in the west: shadows fall east
            MeshRenderer& ground = add_mesh(c.ground, {0, -0.01f, 0}, c.scale);
            if (c.name == cases[2].name) ground.transform().set_euler_angles({0, 0, 4});
            if (c.name == cases[3].name) {
                ground.transform().set_position({0, -0.1f, 0});
                ground.cast_shadows = false;
            }
            // A post that stays put, well apart from the one that moves: the map is cleared round
            // each caster's own part of it.
            add_mesh(MeshKind::box, {-3, 1, 2.5f}, {0.4f, 2, 0.4f});
            MeshRenderer& post = add_mesh(MeshKind::box, {-2, 1, -1.5f}, {0.4f, 2, 0.4f});
            auto brightness = [&](const Picture& picture, Vec3 at) {
                const Vec3 s = camera.world_to_screen_point(at);
                return picture.at(int(s.x), int(s.y)).brightness();
            };
            // The post's shadow, 2 m tall in a 60° sun, reaches about 1.15 m east of its foot.
            const Vec3 first_shadow{-1.4f, 0, -1.5f}, second_shadow{2.6f, 0, 1.5f}, open{0.5f, 0, 0};
            engine.frame(1.0 / 60);
            const Picture before = draw();
            EXPECT_LT(brightness(before, first_shadow), brightness(before, open) - 0.2f) << "the shadow is there";

            post.transform().set_position({2, 1, 1.5f});
            engine.frame(1.0 / 60);
            const Picture after = draw();
            EXPECT_NEAR(brightness(after, first_shadow), brightness(after, open), 0.02f) << "no shadow left behind";
            EXPECT_LT(brightness(after, second_shadow), brightness(after, open) - 0.2f) << "the shadow moved with it";

            std::vector<GameObject*> made;
            for (const auto& root : engine.roots()) made.push_back(root.get());
            for (GameObject* o : made) engine.destroy(*o);
            engine.frame(1.0 / 60);
        }
}

// Seen low across them, a floor lying a centimetre over a wide ground plane stays on top of it,
// in its shadows and out of them, and shadows stay on both: a ground's shadow parts must neither
// show through a ground over it nor lose to the ground drawn round them, whose huge triangles
// work their depth out less exactly than the parts' small ones.
TEST_F(GroundShadowTest, AFloorOverTheGroundStaysOnTopAndBothKeepTheirShadowsSeenLow) {
    Camera& camera = add_camera({0, 1.75f, -5.3f}, {0, 0.4f, 4});
    Light& sun = add_light({45, 150, 0});  // shadows fall back towards the camera, in its view
    add_mesh(MeshKind::plane, {0, -0.01f, 0}, {60, 1, 60}).color = {0.9f, 0.2f, 0.1f, 1};
    add_mesh(MeshKind::box, {4, 0.005f, 17}, {8, 0.01f, 40}).color = {0.1f, 0.3f, 0.9f, 1};
    const Vec3 on_floor{3, 0, 3}, on_ground{-2, 0, 2};
    add_mesh(MeshKind::box, on_floor + Vec3{0, 1, 0}, {0.4f, 2, 0.4f});
    add_mesh(MeshKind::box, on_ground + Vec3{0, 1, 0}, {0.4f, 2, 0.4f});
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    auto pixel = [&](Vec3 at) {
        const Vec3 s = camera.world_to_screen_point(at);
        return picture.at(std::clamp(int(s.x), 0, render_test::width - 1), std::clamp(int(s.y), 0, render_test::height - 1));
    };
    int floor_pixels = 0;
    for (float x = 0.5f; x <= 7.5f; x += 0.25f)
        for (float z = -2.5f; z <= 36; z += 0.25f) {
            const Vec3 s = camera.world_to_screen_point({x, 0.01f, z});
            if (s.x < 0 || s.y < 0 || s.x >= render_test::width || s.y >= render_test::height) continue;
            if (std::abs(x - on_floor.x) < 0.6f && z > on_floor.z - 0.5f) continue;  // the post and behind it
            ++floor_pixels;
            ASSERT_GT(pixel({x, 0.01f, z}).b, pixel({x, 0.01f, z}).r) << "the ground shows through the floor at " << x << ", " << z;
        }
    ASSERT_GT(floor_pixels, 100);
    const Vec3 along = sun.transform().forward(), away = normalized(Vec3{along.x, 0, along.z});
    for (const Vec3 post : {on_floor, on_ground}) {
        SCOPED_TRACE(post.x > 0 ? "on the floor" : "on the ground");
        const float open = pixel(post + Vec3{0, 0, -1.5f} - away * 1.0f).brightness();
        int shadowed = 0;
        for (float d = 0.6f; d <= 1.6f; d += 0.2f)
            if (pixel(post + away * d).brightness() < open - 0.15f) ++shadowed;
        EXPECT_GE(shadowed, 4) << "the post's shadow lies there";
    }
}

// A platform ten centimetres high is no floor: a shadow falls across its side as on any box.
TEST_F(GroundShadowTest, AShadowFallsAcrossTheSideOfALowPlatform) {
    Camera& camera = add_camera({3, 0.3f, -6}, {0, 0.05f, -2});  // off to the side: the post hides none of it
    add_light({30, 0, 0});  // from the south, 30° up: the platform's south side faces it
    add_mesh(MeshKind::plane, {0, -0.01f, 0}, {6, 1, 6});
    add_mesh(MeshKind::box, {0, 0.05f, 0}, {4, 0.1f, 4});
    add_mesh(MeshKind::box, {0, 1, -3}, {0.4f, 2, 0.4f});  // a post a metre south of it
    engine.frame(1.0 / 60);
    const Picture picture = draw();
    auto side = [&](float x) {
        const Vec3 s = camera.world_to_screen_point({x, 0.05f, -2.01f});
        return picture.at(int(s.x), int(s.y)).brightness();
    };
    EXPECT_LT(side(0), side(1.5f) - 0.15f) << "the post's shadow on the platform's side";
}
