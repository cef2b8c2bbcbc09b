// A floor with obstacles and agents on it, for the navigation tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/navigation/nav_mesh.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_source.hpp"
#include "platform/navigation/navigation_world.hpp"
#include "platform/runtime/engine.hpp"

namespace navtest {

using namespace platform;
using namespace platform::navigation;

constexpr double frame_time = 1.0 / 60.0;

// Center and full extents, not half extents. obstacle() takes the same box, so a test can place
// one and then check an agent's path against it.
struct Box {
    Vec3 center, size;
    // Height is ignored, and a point exactly on a face counts as outside: with center x = 2 and
    // size 1, x = 2.4 is inside and x = 2.5 is not.
    bool contains_xz(Vec3 p) const {
        return std::abs(p.x - center.x) < size.x / 2 && std::abs(p.z - center.z) < size.z / 2;
    }
};

struct NavigationTest : ::testing::Test {
    Engine engine;

    GameObject& floor(float size = 20) {
        GameObject& o = engine.create_object("Floor");
        auto& s = o.add_component<NavMeshSource>();
        s.shape = NavShape::box;
        s.size = {size, 0.2f, size};
        s.center = {0, -0.1f, 0};  // top face at y = 0
        return o;
    }
    GameObject& obstacle(Box box, NavShape shape = NavShape::box) {
        GameObject& o = engine.create_object("Obstacle");
        // The object's position carries the center here, while floor() leaves its object in place
        // and offsets the source.
        o.transform().set_position(box.center);
        auto& s = o.add_component<NavMeshSource>();
        s.shape = shape;
        s.size = box.size;
        s.area = NavArea::not_walkable;
        return o;
    }
    NavMeshAgent& agent(Vec3 at, const char* name = "Agent") {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(at);
        return o.add_component<NavMeshAgent>();
    }
    NavigationWorld& world() { return engine.system<NavigationWorld>(); }

    // Runs frames until `done` holds (true) or `limit` frames have passed (false).
    template <class F> bool run_until(F done, int limit = 1200) {
        // `done` is asked only after a frame has run, so a condition that already holds still
        // costs one frame. The default limit of 1200 frames is 20 simulated seconds.
        for (int i = 0; i < limit; ++i) {
            engine.frame(frame_time);
            if (done()) return true;
        }
        return false;
    }
};

inline float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace navtest
