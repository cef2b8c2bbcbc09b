// Small scenes for the physics tests: an engine stepped in whole physics steps, boxes, balls and
// a component that writes down every contact hook it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/helpers.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"

namespace test {

using namespace platform;
using namespace platform::physics;

// Only the enter hooks are written down, and nothing here clears the lists. Objects are kept by
// name, so the entries can still be read after the other object is destroyed.
class ContactLog : public Component {
public:
    std::vector<std::string> collisions;
    std::vector<std::string> triggers;
    // Grows together with collisions, so the same index in both is the same contact.
    std::vector<Collision> last;

    void on_collision_enter(const Collision& c) override {
        collisions.push_back(c.game_object().name());
        last.push_back(c);
    }
    void on_trigger_enter(Collider& other) override { triggers.push_back(other.game_object().name()); }
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty engine of its
// own.
struct PhysicsTest : ::testing::Test {
    Engine engine;
    // Seconds per frame; 50 steps make one second.
    static constexpr double step = 0.02;

    PhysicsWorld& world() { return physics::world(engine); }
    void steps(int count) { engine.run_frames(count, step); }

    // The size is given as full edge lengths, so a box of height 1 at y 0.5 stands on the floor.
    // Without body it gets no Rigidbody and stays a fixed collider.
    GameObject& box(const std::string& name, Vec3 position, Vec3 size, bool body = false, bool trigger = false) {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(position);
        auto& c = o.add_component<BoxCollider>();
        c.set_size(size);
        c.set_is_trigger(trigger);
        if (body) o.add_component<Rigidbody>();
        return o;
    }
    // Unlike box, this always adds a Rigidbody, so the ball falls unless the test turns gravity
    // off.
    GameObject& ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(position);
        o.add_component<SphereCollider>().set_radius(radius);
        o.add_component<Rigidbody>();
        return o;
    }
    // A floor whose top is at y = 0.
    GameObject& floor(float size = 40) { return box("floor", {0, -0.5f, 0}, {size, 1, size}); }
};

// The tolerance applies to each axis separately, not to the distance between the points.
inline void expect_near(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << fmt::format("{} vs {}", actual, expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << fmt::format("{} vs {}", actual, expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << fmt::format("{} vs {}", actual, expected);
}

}  // namespace test
