// Boxes of one size share a single Bullet shape; a box whose size or scale changes takes a shape
// of its own, and sizes nobody uses any more are forgotten.
#define AXESTORM_PLATFORM_INTERNALS
#include "platform/physics/internal/world_state.hpp"

#include <string>

#include "physics_fixture.hpp"

namespace test {
namespace {

struct SharedShapes : PhysicsTest {
    const btCollisionShape* shape_of(GameObject& o) {
        auto& bodies = world().state().by_object;
        auto it = bodies.find(&o);
        return it == bodies.end() ? nullptr : it->second->bt->getCollisionShape();
    }
};

TEST_F(SharedShapes, EqualBoxesShareAShapeUntilOneChangesSize) {
    GameObject& ground = floor();
    GameObject& a = box("a", {0, 0.5f, 0}, {1, 1, 1}, true);
    GameObject& b = box("b", {3, 0.5f, 0}, {1, 1, 1}, true);
    GameObject& wall = box("wall", {0, 1, 5}, {1, 1, 1});  // static, same size
    GameObject& big = box("big", {-3, 1, 0}, {2, 2, 2}, true);
    ASSERT_NE(shape_of(a), nullptr);
    EXPECT_EQ(shape_of(a), shape_of(b));
    EXPECT_EQ(shape_of(a), shape_of(wall));
    EXPECT_NE(shape_of(a), shape_of(big));
    EXPECT_NE(shape_of(a), shape_of(ground));

    b.get_component<BoxCollider>()->set_size({1, 3, 1});
    a.transform().set_local_scale({2, 2, 2});
    steps(1);
    EXPECT_NE(shape_of(a), shape_of(b));
    EXPECT_EQ(shape_of(a), shape_of(big)) << "scaled to the big box's size";
    EXPECT_NE(shape_of(b), shape_of(wall));
    // Each still collides as its own size.
    steps(60);
    EXPECT_NEAR(a.transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(b.transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(big.transform().position().y, 1.0f, 0.05f);
}

TEST_F(SharedShapes, SizesNoBodyUsesAreForgotten) {
    floor();
    GameObject& growing = box("growing", {0, 0.5f, 0}, {1, 1, 1}, true);
    for (int frame = 1; frame <= 1000; ++frame) {
        growing.transform().set_local_scale({1 + frame * 0.001f, 1, 1});
        steps(1);
    }
    EXPECT_LT(world().state().boxes.size(), 200u) << "not one entry per size ever seen";
}

}  // namespace
}  // namespace test
