// One physics step of a crowd of unit boxes on a static floor, through the engine's physics
// components, against Bullet driven directly with the same bodies and settings. Both take the
// number of boxes and how they start:
//   falling — columns five boxes high, a little apart, that tumble as they land;
//   grid    — one layer already resting on the floor (created first, so it shares a contact with
//             every box), which soon falls asleep;
//   pile    — a tall, tight tower that collapses into a heap with many box-on-box contacts.
// Each repetition builds a fresh scene and times its first 150 steps (3 s of play), so both sides
// simulate exactly the same motion. Run with --benchmark_enable_random_interleaving=true so the
// two sides' repetitions take turns on a shared machine.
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

constexpr int steps_per_run = 150;
constexpr int repetitions = 15;
constexpr float dt = 0.02f;

enum Layout : int { falling, grid, pile };
const char* layout_name(int layout) { return layout == falling ? "falling" : layout == grid ? "grid" : "pile"; }

struct Scene {
    std::vector<Vec3> boxes;
    float floor_size;
};

Scene scene_for(int count, int layout) {
    Scene s;
    const int high = layout == falling ? 5 : layout == grid ? 1 : 20;
    const int per_layer = (count + high - 1) / high;
    const int side = int(std::ceil(std::sqrt(double(per_layer))));
    const float spacing = layout == falling ? 1.3f : layout == grid ? 1.5f : 1.05f;
    for (int i = 0; i < count; ++i) {
        const int layer = i / per_layer, row = (i % per_layer) / side, column = (i % per_layer) % side;
        const float centre = (side - 1) * 0.5f;
        Vec3 p{(column - centre) * spacing, 0.5f, (row - centre) * spacing};
        if (layout == falling) p += Vec3{layer * 0.2f, 0.5f + layer * 1.6f, 0};
        // Each layer of the tower sits a little off the one below, so it cannot stand.
        if (layout == pile) p += Vec3{(layer % 3) * 0.15f, layer * 1.02f, (layer % 2) * 0.15f};
        s.boxes.push_back(p);
    }
    s.floor_size = std::max(100.0f, side * spacing * 3);
    return s;
}

// The body settings the engine's defaults amount to (angular drag 0.05 at a 0.02 s step).
float default_angular_damping() { return 1.0f - std::pow(1.0f - 0.05f * dt, 1.0f / dt); }

// `awake`: bodies still moving after the last step, so a cell whose sides fell asleep at
// different times shows it.
void report(benchmark::State& state, std::size_t bodies, int awake) {
    state.counters["bodies"] = double(bodies);
    state.counters["awake"] = double(awake);
    state.SetLabel(layout_name(int(state.range(1))));
}

void BM_EngineStep(benchmark::State& state) {
    const Scene scene = scene_for(int(state.range(0)), int(state.range(1)));
    Engine engine;
    GameObject& floor = engine.create_object("floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<physics::BoxCollider>().set_size({scene.floor_size, 1, scene.floor_size});
    std::vector<physics::Rigidbody*> boxes;
    for (Vec3 p : scene.boxes) {
        GameObject& o = engine.create_object("box");
        o.transform().set_position(p);
        o.add_component<physics::BoxCollider>();
        boxes.push_back(&o.add_component<physics::Rigidbody>());
    }
    physics::PhysicsWorld& world = physics::world(engine);
    for (auto _ : state) world.on_physics_step(dt);
    report(state, world.body_count(),
           int(std::count_if(boxes.begin(), boxes.end(), [](auto* b) { return !b->is_sleeping(); })));
}

void BM_RawBulletStep(benchmark::State& state) {
    const Scene scene = scene_for(int(state.range(0)), int(state.range(1)));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    broadphase.m_deferedcollide = true;  // as the engine's world finds its pairs
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);  // as the engine's world: resting bodies keep their bounds

    btBoxShape floor_shape({scene.floor_size / 2, 0.5f, scene.floor_size / 2});
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floor_shape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    world.addRigidBody(&floor);

    btBoxShape box_shape({0.5f, 0.5f, 0.5f});
    btVector3 inertia;
    box_shape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (Vec3 p : scene.boxes) {
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box_shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setDamping(0, default_angular_damping());
        world.addRigidBody(body.get());
        boxes.push_back(std::move(body));
    }
    for (auto _ : state) world.stepSimulation(dt, 0, dt);
    report(state, boxes.size() + 1,
           int(std::count_if(boxes.begin(), boxes.end(), [](auto& b) { return b->isActive(); })));
    for (auto& body : boxes) world.removeRigidBody(body.get());
    world.removeRigidBody(&floor);
}

void shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"boxes", "layout"})
        ->ArgsProduct({{100, 500, 2000}, {falling, grid, pile}})
        ->Iterations(steps_per_run)
        ->Repetitions(repetitions)
        ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EngineStep)->Apply(shapes);
BENCHMARK(BM_RawBulletStep)->Apply(shapes);

}  // namespace

BENCHMARK_MAIN();
