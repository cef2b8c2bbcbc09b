// Particles on screen: a fiery burst lights up the pixels around it, over and behind the scene,
// and leaves nothing behind once its particles have lived out their lives.
#include "platform/effects/particle_emitter.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;

namespace {

struct ParticleRenderTest : render_test::RenderFixture {
    Camera* camera = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        camera = &add_camera({0, 1, -8}, {0, 1, 0});
        camera->clear_color = {0.1f, 0.1f, 0.1f, 1};
    }
    effects::ParticleEmitter& explosion(Vec3 at) {
        GameObject& o = engine.create_object("Explosion");
        o.transform().set_position(at);
        auto& e = o.add_component<effects::ParticleEmitter>();
        e.burst_count = 60;
        e.lifetime_min = 0.5f;
        e.lifetime_max = 0.8f;
        e.speed_min = 0.5f;
        e.speed_max = 1.5f;
        e.start_size = 1.2f;
        e.end_size = 2.0f;
        e.start_color = {1.0f, 0.6f, 0.2f, 1};
        e.end_color = {0.6f, 0.1f, 0.0f, 0};
        e.Play();
        return e;
    }
    float brightness_around(const Picture& picture, Vec3 world, int half = 12, const Camera* through = nullptr) {
        const Vec3 s = (through ? through : camera)->world_to_screen_point(world);
        float sum = 0;
        int n = 0;
        for (int y = int(s.y) - half; y <= int(s.y) + half; ++y)
            for (int x = int(s.x) - half; x <= int(s.x) + half; ++x, ++n) sum += picture.at(x, y).brightness();
        return sum / float(n);
    }
};

TEST_F(ParticleRenderTest, ExplosionBrightensThePixelsAroundItAndIsGoneAfterItsLifetime) {
    engine.frame(1.0 / 60);
    const Picture before = draw();
    const float quiet = brightness_around(before, {0, 1, 0});

    auto& e = explosion({0, 1, 0});
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    const Picture burning = draw();
    EXPECT_GT(brightness_around(burning, {0, 1, 0}), quiet + 0.3f);
    EXPECT_EQ(renderer->stats().particles, 60);
    EXPECT_NEAR(burning.at(4, 4).brightness(), before.at(4, 4).brightness(), 0.01f) << "the corners stay as they were";
    EXPECT_EQ(burning.at(render_test::width / 2, render_test::height / 2).a, 255) << "the picture stays opaque";

    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(e.particles().empty());
    const Picture after = draw();
    EXPECT_NEAR(brightness_around(after, {0, 1, 0}), quiet, 0.005f);
    EXPECT_EQ(renderer->stats().particles, 0);
}

TEST_F(ParticleRenderTest, WallInFrontHidesTheBurstBehindIt) {
    GameObject& wall = engine.create_object("Wall");
    wall.transform().set_position({0, 1, -2});
    wall.transform().set_local_scale({6, 6, 0.2f});
    auto& mesh = wall.add_component<MeshRenderer>();
    mesh.mesh = MeshKind::box;
    mesh.color = {0.2f, 0.2f, 0.2f, 1};
    engine.frame(1.0 / 60);
    const float wall_alone = brightness_around(draw(), {0, 1, 0});
    explosion({0, 1, 2});
    engine.frame(1.0 / 60);
    EXPECT_NEAR(brightness_around(draw(), {0, 1, 0}), wall_alone, 0.005f);
}

// Particles go through the camera drawn last: the enabled one of highest depth in play. A camera
// that is switched off, or whose object is not in play, is passed over.
TEST_F(ParticleRenderTest, TheBurstIsSeenThroughTheCameraDrawnLast) {
    camera->transform().look_at({0, 1, -16});  // the main camera faces away from the burst
    GameObject& aside = engine.create_object("Side Camera");
    aside.transform().set_position({0, 1, -8});
    aside.transform().look_at({0, 1, 0});
    auto& side = aside.add_component<Camera>();
    side.depth = 1;
    side.clear_flags = ClearFlags::depth_only;  // over the main camera's picture, which stays drawn
    engine.frame(1.0 / 60);
    const Vec3 middle{0, 1, 0};
    const float quiet = brightness_around(draw(), middle, 12, &side);
    explosion(middle);  // lives half a second or more: the three looks below take a frame each

    struct Case {
        const char* what;
        bool side_enabled, side_in_play;
        bool seen;
    };
    for (Case c : {Case{"the side camera is drawn last", true, true, true},
                   Case{"the side camera is switched off", false, true, false},
                   Case{"the side camera's object is out of play", true, false, false}}) {
        SCOPED_TRACE(c.what);
        side.set_enabled(c.side_enabled);
        aside.set_active(c.side_in_play);
        engine.frame(1.0 / 60);
        const float seen = brightness_around(draw(), middle, 12, &side);
        if (c.seen)
            EXPECT_GT(seen, quiet + 0.3f);
        else
            EXPECT_NEAR(seen, quiet, 0.01f);
    }
}

}  // namespace
