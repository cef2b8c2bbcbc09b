// Particles on screen: a fiery burst lights up the pixels around it, over and behind the scene,
// and leaves nothing behind once its particles have lived out their lives.
#include <string>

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

// Smoke lays its colour over the scene by its alpha and fire adds to whatever is there, fire on
// top of smoke wherever they meet. A small puff is drawn straight into the scene; layers of puffs
// over all of the screen are drawn at half size and laid over the scene. The middle must come out
// within a few levels of that blend either way.
TEST_F(ParticleRenderTest, SmokeAndFireBlendOverTheSceneAsTheirColoursSay) {
    camera->clear_color = {0.5f, 0.5f, 0.5f, 1};
    engine.frame(1.0 / 60);
    const Pixel grey = draw().at(render_test::width / 2, render_test::height / 2);
    auto puffs = [&](const char* name, Vec3 at, int layers, float size, Color color,
                     effects::ParticleBlend blend) -> effects::ParticleEmitter& {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(at);
        auto& e = o.add_component<effects::ParticleEmitter>();
        e.burst_count = layers;
        e.lifetime_min = e.lifetime_max = 10;
        e.speed_min = e.speed_max = 0;
        e.start_size = e.end_size = size;
        e.start_color = e.end_color = color;
        e.blend = blend;
        e.Play();
        return e;
    };
    struct Look {
        const char* what;
        int layers;
        float size;
        Color smoke, fire;
    };
    struct Case {
        const char* what;
        bool with_smoke, with_fire;
        float smoke_z, fire_z;
    };
    for (Look look : {Look{"a small puff", 1, 4, {0.8f, 0.3f, 0.1f, 0.6f}, {0.2f, 0.4f, 0.6f, 0.5f}},
                      Look{"layers over all of the screen", 8, 60, {0.8f, 0.3f, 0.1f, 0.15f}, {0.2f, 0.4f, 0.6f, 0.06f}}})
        for (Case c : {Case{"smoke alone", true, false, 0, 0}, Case{"fire alone", false, true, 0, 0},
                       Case{"fire behind smoke still adds on top", true, true, -1, 1},
                       Case{"fire in front of smoke", true, true, 1, -1}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + look.what);
            using effects::ParticleBlend;
            effects::ParticleEmitter* s =
                c.with_smoke ? &puffs("Smoke", {0, 1, c.smoke_z}, look.layers, look.size, look.smoke, ParticleBlend::alpha)
                             : nullptr;
            effects::ParticleEmitter* f =
                c.with_fire ? &puffs("Fire", {0, 1, c.fire_z}, look.layers, look.size, look.fire, ParticleBlend::additive)
                            : nullptr;
            engine.frame(1.0 / 60);
            const Pixel seen = draw().at(render_test::width / 2, render_test::height / 2);
            const std::uint8_t Pixel::*channels[3] = {&Pixel::r, &Pixel::g, &Pixel::b};
            for (int i = 0; i < 3; ++i) {
                float expected = float(grey.*channels[i]) / 255;
                for (int layer = 0; layer < look.layers; ++layer) {
                    if (s) expected = expected * (1 - look.smoke.a) + (&look.smoke.r)[i] * look.smoke.a;
                }
                if (f) expected += float(look.layers) * (&look.fire.r)[i] * look.fire.a;
                EXPECT_NEAR(float(seen.*channels[i]), std::min(expected, 1.0f) * 255, 4.0f) << "channel " << i;
            }
            EXPECT_EQ(seen.a, 255) << "the picture stays opaque";
            if (s) engine.destroy(s->game_object());
            if (f) engine.destroy(f->game_object());
        }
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
