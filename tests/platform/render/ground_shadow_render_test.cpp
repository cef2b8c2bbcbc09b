// Shadows on the ground from frame to frame: a ground takes its shadow lookups only where some
// caster's shadow can fall, and the shadow map is cleared only where it was drawn into, so a
// shadow must follow its caster and leave nothing behind where it was.
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_quality.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;

namespace {

struct GroundShadowTest : render_test::RenderFixture {
    MeshRenderer& add_mesh(MeshKind kind, Vec3 position, Vec3 scale) {
        GameObject& o = engine.create_object("Mesh");
        o.transform().set_position(position);
        o.transform().set_local_scale(scale);
        MeshRenderer& m = o.add_component<MeshRenderer>();
        m.mesh = kind;
        m.color = {0.8f, 0.8f, 0.8f, 1};
        return m;
    }
    void TearDown() override {
        set_render_quality(Quality::high);
        RenderFixture::TearDown();
    }
};

}  // namespace

TEST_F(GroundShadowTest, AShadowFollowsItsCasterAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        MeshKind ground;
        Vec3 scale;
    };
    const Case cases[] = {{"a ground plane", MeshKind::plane, {2, 1, 2}},
                          {"a floor slab", MeshKind::box, {20, 0.02f, 20}},
                          {"a tilted floor slab", MeshKind::box, {20, 0.02f, 20}}};
    for (const Case& c : cases)
        for (Quality q : {Quality::low, Quality::high}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(quality_name(q)));
            set_render_quality(q);
            Camera& camera = add_camera({0, 8, 0}, {0, 0, 0.01f});
            add_light({60, 90, 0});  // 60° up in the west: shadows fall east
            MeshRenderer& ground = add_mesh(c.ground, {0, -0.01f, 0}, c.scale);
            if (c.name == cases[2].name) ground.transform().set_euler_angles({0, 0, 4});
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
