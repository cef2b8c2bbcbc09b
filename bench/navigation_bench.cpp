// Navigation per frame: the crowd update and the sync of every agent's object, for 50 (and more)
// agents walking between points on a floor with a few obstacles; and the mesh build itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/navigation/nav_mesh.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_source.hpp"
#include "platform/navigation/navigation_world.hpp"
#include "platform/runtime/engine.hpp"

namespace {

using namespace platform;
using namespace platform::navigation;

// A 40 × 40 floor with four box obstacles.
void build_level(Engine& engine) {
    GameObject& floor = engine.create_object("Floor");
    auto& ground = floor.add_component<NavMeshSource>();
    ground.size = {40, 0.2f, 40};
    ground.center = {0, -0.1f, 0};
    const Vec3 rocks[] = {{-8, 1, -8}, {8, 1, -8}, {-8, 1, 8}, {8, 1, 8}};
    for (Vec3 at : rocks) {
        GameObject& rock = engine.create_object("Rock");
        rock.transform().set_position(at);
        auto& s = rock.add_component<NavMeshSource>();
        s.size = {4, 2, 4};
        s.area = NavArea::not_walkable;
    }
}

// Agents spread over the floor, each walking back and forth across it past the obstacles.
struct Walkers {
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> ends[2];
    std::vector<int> leg;

    Walkers(Engine& engine, int count) {
        for (int i = 0; i < count; ++i) {
            const float lane = -16 + 32.0f * float(i) / float(count);
            GameObject& o = engine.create_object("Walker");
            o.transform().set_position({i % 2 ? -16.0f : 16.0f, 0, lane});
            agents.push_back(&o.add_component<NavMeshAgent>());
            ends[0].push_back({i % 2 ? 16.0f : -16.0f, 0, -lane});
            ends[1].push_back({i % 2 ? -16.0f : 16.0f, 0, lane});
            leg.push_back(0);
            agents.back()->set_destination(ends[0].back());
        }
    }
    // Turns round the agents that have arrived.
    void retarget() {
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (agents[i]->has_path() && agents[i]->remaining_distance() < 0.5f) {
                leg[i] ^= 1;
                agents[i]->set_destination(ends[leg[i]][i]);
            }
    }
};

void BM_NavigationAgentsPerFrame(benchmark::State& state) {
    Engine engine;
    build_level(engine);
    NavMesh::rebuild(engine);
    Walkers walkers(engine, int(state.range(0)));
    NavigationWorld& world = engine.system<NavigationWorld>();
    // Into the steady state: paths planned, agents under way and meeting each other.
    for (int i = 0; i < 120; ++i) {
        world.on_animate(1.0f / 60);
        walkers.retarget();
    }
    int frames = 0;
    for (auto _ : state) {
        world.on_animate(1.0f / 60);
        if (++frames % 10 == 0) walkers.retarget();
    }
    state.counters["agents"] = double(world.active_agent_count());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavigationAgentsPerFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A whole engine frame with 50 agents, for the share navigation takes of it.
void BM_EngineFrameWith50Agents(benchmark::State& state) {
    Engine engine;
    build_level(engine);
    NavMesh::rebuild(engine);
    Walkers walkers(engine, 50);
    engine.run_frames(120, 1.0 / 60);
    int frames = 0;
    for (auto _ : state) {
        engine.frame(1.0 / 60);
        if (++frames % 10 == 0) walkers.retarget();
    }
}
BENCHMARK(BM_EngineFrameWith50Agents)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    Engine engine;
    build_level(engine);
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::rebuild(engine));
    state.counters["polygons"] = double(engine.system<NavigationWorld>().stats().polygons);
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
