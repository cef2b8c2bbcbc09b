// Frame-step dispatch of the engine against a plain loop of virtual calls, reading handles,
// loading a large scene file, and tearing many objects down (engine destruction, scene unload).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace {

// Times engine operations on thousands of objects at once with Google Benchmark. The engines and
// their objects are built outside the timed part, or with the timer paused, so a figure covers
// just the work under test. The frame step and the plain loop run the same Spinner update over the
// same number of components, which makes their difference the engine's own cost per component. The
// scene benchmarks write JSON into a temporary folder, register it as the build list, load from it
// and delete it at the end.
struct Spinner : platform::Component {
    float angle = 0;
    float speed = 1;
    void update() override { angle += speed; }
};

// Gives the loader an int, a float and an object reference to fill in for each item of the big
// scene.
struct Marker : platform::Component {
    int value = 0;
    float weight = 0;
    platform::Ref<platform::GameObject> next;
};

}  // namespace

// The field names here must match the keys write_big_scene puts in its JSON, as must the type name
// "Marker".
AXESTORM_REGISTER_COMPONENT(Marker) {
    type.field("value", &Marker::value).field("weight", &Marker::weight).field("next", &Marker::next);
}

namespace {

constexpr int component_count = 10000;

void BM_EngineFrameDispatch(benchmark::State& state) {
    platform::log::set_echo(false);
    platform::Engine engine;
    // Frames advance by 0.016, so about 62.5 billion of them would be needed to add up to one
    // fixed step.
    engine.time().set_fixed_delta(1e9);  // frame steps only
    for (int i = 0; i < component_count; ++i) engine.create_object("o").add_component<Spinner>();
    engine.frame(0.016);  // start every component
    for (auto _ : state) engine.frame(0.016);
    state.SetItemsProcessed(state.iterations() * component_count);
}
BENCHMARK(BM_EngineFrameDispatch);

void BM_PlainVirtualLoop(benchmark::State& state) {
    platform::log::set_echo(false);
    platform::Engine engine;
    std::vector<platform::Component*> components;
    // The engine owns the components, so these raw pointers are good only while it lives and keeps
    // the objects.
    for (int i = 0; i < component_count; ++i) components.push_back(&engine.create_object("o").add_component<Spinner>());
    for (auto _ : state) {
        for (platform::Component* c : components) c->update();
        // Makes the compiler assume memory is read here, so the writes to angle cannot be dropped
        // or merged across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * component_count);
}
BENCHMARK(BM_PlainVirtualLoop);

// Reading handles: scene references, queued events and pending sequences all go through get().
void BM_RefGet(benchmark::State& state) {
    platform::log::set_echo(false);
    platform::Engine engine;
    std::vector<platform::Ref<Spinner>> refs;
    for (int i = 0; i < component_count; ++i) refs.emplace_back(&engine.create_object("o").add_component<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (const auto& ref : refs)
            if (Spinner* s = ref.get()) sum += s->speed;
        // Without a use of the sum, the compiler could discard the reads that are being timed.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * component_count);
}
BENCHMARK(BM_RefGet);

// Rounds down to whole roots of 100 items: 5000 gives 50 roots, 250 gives 2. The roots come on top
// of the items, so 5000 makes 5050 objects. The caller removes the returned folder.
std::filesystem::path write_big_scene(int objects) {
    auto root = std::filesystem::temp_directory_path() / "axestorm-bench-scenes";
    std::filesystem::create_directories(root);
    std::ofstream(root / "build.json") << R"({"scenes": ["Big"]})";
    std::ofstream out(root / "Big.json");
    out << "{\"objects\": [\n";
    // 50 roots of 100 objects, each object referencing its neighbour.
    for (int r = 0; r < objects / 100; ++r) {
        out << fmt::format(R"({{"name": "Root{}", "children": [)", r);
        for (int i = 0; i < 100; ++i) {
            // For r = 2 and i = 99 this writes Item99 at [99, 0, 2] with its reference wrapping
            // round to Root2/Item0. Doubled braces come out as single ones, and the first item
            // gets no leading comma.
            out << fmt::format(
                R"({}{{"name": "Item{}", "position": [{}, 0, {}], "rotation": [0, {}, 0], "components": [{{"type": "Marker", "value": {}, "weight": 0.5, "next": {{"ref": "Root{}/Item{}"}}}}]}})",
                i ? "," : "", i, i, r, i % 360, i, r, (i + 1) % 100);
        }
        out << "]}" << (r + 1 < objects / 100 ? ",\n" : "\n");
    }
    out << "]}\n";
    return root;
}

void BM_LoadSceneOf5000Objects(benchmark::State& state) {
    platform::log::set_echo(false);
    auto dir = write_big_scene(5000);
    platform::Engine engine;
    engine.scenes().set_build_list({"Big"}, dir);
    for (auto _ : state) {
        // From the second iteration on, the load also replaces the previous copy of the scene.
        if (!engine.scenes().load_now("Big")) state.SkipWithError("the scene did not load");
    }
    state.SetItemsProcessed(state.iterations() * 5000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneOf5000Objects)->Unit(benchmark::kMillisecond);

// Root objects with a component that has disable and destroy hooks to run, as scene objects do.
struct Doomed : platform::Component {
    int seen = 0;
    void on_disable() override { ++seen; }
    void on_destroy() override { ++seen; }
};

void add_roots(platform::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.create_object("o").add_component<Doomed>();
}

// Destroying an engine with N roots: each root's disable and destroy hooks, then its memory.
void BM_EngineTeardown(benchmark::State& state) {
    platform::log::set_echo(false);
    const int roots = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<platform::Engine>();
        add_roots(*engine, roots);
        state.ResumeTiming();
        // The unique_ptr lets destruction happen exactly here, after the timer resumes.
        engine.reset();
    }
    state.SetItemsProcessed(state.iterations() * roots);
}
// Iterations are fixed because the paused setup takes real time too; the count falls as the number
// of roots grows.
BENCHMARK(BM_EngineTeardown)->Arg(10'000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineTeardown)->Arg(100'000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineTeardown)->Arg(1'000'000)->Iterations(2)->Unit(benchmark::kMillisecond);

// Loading an empty scene over N roots: the unload of every one of them, first to last.
void BM_SceneUnload(benchmark::State& state) {
    platform::log::set_echo(false);
    const int roots = int(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / "axestorm-bench-unload";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Empty.json") << R"({"objects": []})";
    platform::Engine engine;
    engine.scenes().set_build_list({"Empty"}, dir);
    for (auto _ : state) {
        state.PauseTiming();
        // The scene loaded last has no objects of its own, so each iteration has to add the roots
        // again.
        add_roots(engine, roots);
        state.ResumeTiming();
        if (!engine.scenes().load_now("Empty")) state.SkipWithError("the empty scene did not load");
    }
    state.SetItemsProcessed(state.iterations() * roots);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneUnload)->Arg(10'000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUnload)->Arg(100'000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUnload)->Arg(1'000'000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
