// One physics step of 500 boxes falling onto a floor and piling up, through the engine's physics
// components, against Bullet driven directly with the same bodies and settings. Each repetition
// builds a fresh scene and times its first 150 steps (3 s of play: the fall, the landing and the
// pile settling), so both sides simulate exactly the same motion.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"

using namespace platform;

namespace {

constexpr int box_count = 500;
constexpr int steps_per_run = 150;
constexpr float dt = 0.02f;

// 10 × 10 columns, 5 boxes high, a little apart so they tumble as they land.
std::vector<Vec3> box_positions() {
    std::vector<Vec3> out;
    for (int layer = 0; layer < 5; ++layer)
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column)
                out.push_back({(column - 4.5f) * 1.3f + layer * 0.2f, 1.0f + layer * 1.6f, (row - 4.5f) * 1.3f});
    return out;
}

// The body settings the engine's defaults amount to (angular drag 0.05 at a 0.02 s step).
float default_angular_damping() { return 1.0f - std::pow(1.0f - 0.05f * dt, 1.0f / dt); }

void BM_EngineStep500Boxes(benchmark::State& state) {
    Engine engine;
    GameObject& floor = engine.create_object("floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<physics::BoxCollider>().set_size({100, 1, 100});
    for (Vec3 p : box_positions()) {
        GameObject& o = engine.create_object("box");
        o.transform().set_position(p);
        o.add_component<physics::BoxCollider>();
        o.add_component<physics::Rigidbody>();
    }
    physics::PhysicsWorld& world = physics::world(engine);
    for (auto _ : state) world.on_physics_step(dt);
    state.counters["bodies"] = double(world.body_count());
}
BENCHMARK(BM_EngineStep500Boxes)->Iterations(steps_per_run)->Repetitions(9)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep500Boxes(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});

    btBoxShape floor_shape({50, 0.5f, 50});
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floor_shape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    world.addRigidBody(&floor);

    btBoxShape box_shape({0.5f, 0.5f, 0.5f});
    btVector3 inertia;
    box_shape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (Vec3 p : box_positions()) {
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box_shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setDamping(0, default_angular_damping());
        world.addRigidBody(body.get());
        boxes.push_back(std::move(body));
    }
    for (auto _ : state) world.stepSimulation(dt, 0, dt);
    state.counters["bodies"] = double(boxes.size() + 1);
    for (auto& body : boxes) world.removeRigidBody(body.get());
    world.removeRigidBody(&floor);
}
BENCHMARK(BM_RawBulletStep500Boxes)->Iterations(steps_per_run)->Repetitions(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
