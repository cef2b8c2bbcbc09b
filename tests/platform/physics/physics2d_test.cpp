/*
 * Drives 2D bodies through the engine's normal stepping and checks where their objects end up. One
 * test moves a body from a component's fixed_update; the other lets a body fall, then moves its
 * object directly and steps once so that the body catches up.
 */
#include "physics_fixture.hpp"
#include "platform/physics/physics2d.hpp"

namespace test {
namespace {

using Bodies2D = PhysicsTest;

TEST_F(Bodies2D, MovePositionTakesTheBodyThereInThePhysicsStep) {
    struct Walker : Component {
        Rigidbody2D* rb = nullptr;
        Vec2 velocity{2, 1};
        // Each step adds (2, 1) × 0.02 = (0.04, 0.02), so 50 steps carry the object from (1, 1) to
        // (3, 2) while its z stays 5.
        void fixed_update() override { rb->move_position(rb->position() + velocity * engine().time().fixed_delta()); }
    };
    GameObject& o = engine.create_object("player");
    o.transform().set_position({1, 1, 5});
    o.add_component<BoxCollider2D>();
    auto& rb = o.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0);
    o.add_component<Walker>().rb = &rb;
    steps(50);  // one second
    expect_near(o.transform().position(), {3, 2, 5}, 0.01f);
    EXPECT_LT(length(rb.velocity()), 1e-4f) << "the move does not leave the body drifting";
}

TEST_F(Bodies2D, FallsOntoAStaticColliderAndCodeCanMoveIt) {
    GameObject& ground = engine.create_object("ground");
    ground.add_component<BoxCollider2D>().set_size({20, 1});
    GameObject& coin = engine.create_object("coin");
    coin.transform().set_position({0, 3, 0});
    coin.add_component<CircleCollider2D>().set_radius(0.5f);
    coin.add_component<Rigidbody2D>();
    steps(100);
    // The ground's top is at 0.5 and the coin's radius is 0.5, so it rests at 1.0.
    EXPECT_NEAR(coin.transform().position().y, 1.0f, 0.03f);
    coin.transform().set_position({4, 5, 0});
    steps(1);
    EXPECT_NEAR(coin.get_component<Rigidbody2D>()->position().x, 4, 1e-4f);
}

}  // namespace
}  // namespace test
