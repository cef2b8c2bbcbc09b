// Rendering speed at 1280×720 offscreen (on a machine without a GPU: Mesa's software
// rasteriser), for a level-sized scene with shadows and HUD, for the game's own level scene in
// play and for a UI-only menu screen.
// Reports frames per second and the draw calls of one frame. Set AXESTORM_BENCH_PICTURE to a
// folder to also save the measured frames as PNGs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

using namespace platform;
using namespace platform::render;

namespace {

// Makes one object with a MeshRenderer and returns the component, so a caller can change further
// settings. The object belongs to the engine; callers here hold on to nothing.
MeshRenderer& mesh(Engine& engine, MeshKind kind, Vec3 position, Vec3 scale, Color color, Vec3 euler = {}) {
    GameObject& o = engine.create_object("Mesh");
    o.transform().set_position(position);
    o.transform().set_euler_angles(euler);
    o.transform().set_local_scale(scale);
    auto& m = o.add_component<MeshRenderer>();
    m.mesh = kind;
    m.color = color;
    return m;
}

// Both anchors are set to the same point, so each element hangs from one spot of the canvas and
// takes its size from `size` alone. The result is returned so that a caller can set more on it, as
// the red bar in build_level does with its fill method.
ui::Image& image(Engine& engine, GameObject& canvas, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    GameObject& o = engine.create_object("Image", &canvas);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchor_min = rt.anchor_max = anchor;
    rt.anchored_position = position;
    rt.size_delta = size;
    auto& i = o.add_component<ui::Image>();
    i.color = color;
    return i;
}

void label(Engine& engine, GameObject& canvas, Vec2 anchor, Vec2 position, const char* text, int size) {
    GameObject& o = engine.create_object("Text", &canvas);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchor_min = rt.anchor_max = anchor;
    rt.anchored_position = position;
    // The box is the same for every label, whatever its text or font size; the largest font used
    // here is 96.
    rt.size_delta = {600, 120};
    auto& t = o.add_component<ui::Text>();
    t.text = text;
    t.font_size = size;
    t.alignment = ui::TextAlignment::middle_center;
}

// A level as the game builds them: ground, a town of buildings, tanks, trees, enemies, the
// player, a directional light with shadows, and the HUD.
void build_level(Engine& engine) {
    GameObject& cam = engine.create_object("Main Camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 6, -14});
    cam.transform().look_at({0, 1, 4});
    // Far enough for everything scattered below: the farthest building centre, at x 90 and z 95,
    // is about 141 units from the camera.
    cam.add_component<Camera>().far_clip_plane = 300;
    GameObject& sun = engine.create_object("Directional Light");
    sun.transform().set_euler_angles({50, -30, 0});
    // Nothing is set on the light, so its kind and its shadows come from the component's defaults;
    // changing those changes what this scene measures.
    sun.add_component<Light>();

    mesh(engine, MeshKind::plane, {0, 0, 0}, {20, 1, 20}, {0.36f, 0.52f, 0.30f, 1});
    // All placement draws from this one generator in sequence, so adding, removing or reordering a
    // range call moves everything placed after it. Braced lists evaluate left to right, which
    // keeps x drawn before z.
    Random& random = engine.random();
    for (int i = 0; i < 160; ++i) {
        // A centre closer than 10 to the middle is pushed outwards by 10 on its own side: x = 4
        // becomes 14, x = -3 becomes -13.
        Vec3 at{random.range(-90.0f, 90.0f), 0, random.range(-20.0f, 95.0f)};
        // The street the player stands in stays open.
        if (std::abs(at.x) < 10) at.x += at.x < 0 ? -10.0f : 10.0f;
        // The height also sets the centre: a building 10 high is placed at y = 5, so its base
        // rests on the ground. It is turned about y only, which keeps it there.
        const Vec3 size{random.range(3.0f, 8.0f), random.range(3.0f, 16.0f), random.range(3.0f, 8.0f)};
        mesh(engine, MeshKind::box, {at.x, size.y / 2, at.z}, size, {0.62f, 0.58f, 0.52f, 1},
             {0, random.range(0.0f, 90.0f), 0});
    }
    for (int i = 0; i < 40; ++i) {
        const Vec3 at{random.range(-60.0f, 60.0f), 0, random.range(5.0f, 80.0f)};
        mesh(engine, MeshKind::box, at + Vec3{0, 0.6f, 0}, {2.4f, 1.2f, 3.6f}, {0.32f, 0.38f, 0.22f, 1});
        mesh(engine, MeshKind::cylinder, at + Vec3{0, 1.5f, 0}, {1.4f, 0.3f, 1.4f}, {0.30f, 0.35f, 0.2f, 1});
        // The quarter turn about x lays the long y axis along z, so the barrel sticks out level
        // from the turret, whose height of 1.5 it shares.
        mesh(engine, MeshKind::cylinder, at + Vec3{0, 1.5f, 1.6f}, {0.2f, 1.0f, 0.2f}, {0.2f, 0.2f, 0.2f, 1}, {90, 0, 0});
    }
    for (int i = 0; i < 60; ++i) {
        const Vec3 at{random.range(-80.0f, 80.0f), 0, random.range(-10.0f, 90.0f)};
        mesh(engine, MeshKind::cylinder, at + Vec3{0, 1, 0}, {0.4f, 1, 0.4f}, {0.4f, 0.28f, 0.18f, 1});
        mesh(engine, MeshKind::cone, at + Vec3{0, 3, 0}, {2.5f, 3, 2.5f}, {0.18f, 0.42f, 0.2f, 1});
    }
    for (int i = 0; i < 25; ++i) {
        const Vec3 at{random.range(-20.0f, 20.0f), 0, random.range(0.0f, 40.0f)};
        mesh(engine, MeshKind::capsule, at + Vec3{0, 1, 0}, {0.8f, 0.9f, 0.8f}, {0.7f, 0.2f, 0.2f, 1});
        mesh(engine, MeshKind::sphere, at + Vec3{0, 2.2f, 0}, {0.6f, 0.6f, 0.6f}, {0.9f, 0.75f, 0.6f, 1});
    }
    // This brings the scene to 452 mesh objects: the ground, 160 buildings, 40 tanks of three
    // parts, 60 trees and 25 enemies of two parts each, and the player.
    mesh(engine, MeshKind::capsule, {0, 1, 0}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1});

    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    image(engine, canvas, {0, 1}, {260, -60}, {460, 70}, {0, 0, 0, 0.5f});
    // Same anchor and position as the dark plate before it but 20 smaller each way, which leaves a
    // border of 10 all round.
    image(engine, canvas, {0, 1}, {260, -60}, {440, 50}, {0.85f, 0.15f, 0.15f, 1}).fill_method = ui::FillMethod::horizontal;
    image(engine, canvas, {1, 0}, {-200, 200}, {220, 220}, {1, 1, 1, 0.35f});
    image(engine, canvas, {0, 0}, {220, 220}, {300, 300}, {1, 1, 1, 0.25f});
    label(engine, canvas, {0.5f, 1}, {0, -70}, "Targets left: 12", 48);
    label(engine, canvas, {1, 1}, {-320, -70}, "1250", 44);
}

// The main menu: a full-screen panel, buttons and labels, no 3D.
void build_menu(Engine& engine) {
    GameObject& cam = engine.create_object("Main Camera");
    cam.set_tag("MainCamera");
    cam.add_component<Camera>();
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    image(engine, canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080}, {0.11f, 0.12f, 0.16f, 1});
    // Rows sit at y = 250, 100, -50, -200 and -350; with buttons 110 high, the step of 150 leaves
    // gaps of 40.
    for (int i = 0; i < 5; ++i) {
        image(engine, canvas, {0.5f, 0.5f}, {0, 250.0f - float(i) * 150}, {520, 110}, {0.96f, 0.65f, 0.14f, 1});
        label(engine, canvas, {0.5f, 0.5f}, {0, 250.0f - float(i) * 150}, "Play", 54);
    }
    label(engine, canvas, {0.5f, 1}, {0, -120}, "AXESTORM", 96);
}

// The game's level scene, level 1, tapped to start and played past its opening cut scene.
void build_game_level(Engine& engine) {
    engine.scenes().load_build_list(Assets::root() / "scenes");
    engine.scenes().set_fixed_progress_step(0.1f);
    if (!engine.scenes().load_now("GamePlay")) return;
    engine.run_frames(10, 1.0 / 60);
    // Without this object no click is made, and the frames below run all the same.
    if (GameObject* tap = engine.find("Canvas/TapToStart"))
        for (const auto& c : tap->components())
            if (auto* clickable = dynamic_cast<ui::Clickable*>(c.get()); clickable && clickable->can_click()) clickable->click();
    // Fifteen seconds of game time, stepped before any timing starts.
    engine.run_frames(900, 1.0 / 60);
}

// Opens the renderer, builds the scene and steps it once, then times only the drawing: the loop
// never calls engine.frame, so the same moment is drawn each time. The library may call a
// benchmark more than once to settle its iteration count, and each call builds a fresh engine and
// scene. `name` becomes the picture's file name, so it must differ between benchmarks.
void run(benchmark::State& state, void (*build)(Engine&), const char* name) {
    Engine engine;
    auto& renderer = engine.system<Renderer>();
    // Width and height keep their defaults, so the size in the benchmark names holds only while
    // those are 1280 by 720.
    WindowSettings settings;
    settings.offscreen = true;
    settings.vsync = false;
    try {
        renderer.open(settings);
    } catch (const RenderError& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Set before build, so the hundreds of frames build_game_level steps through are not drawn as
    // well.
    renderer.set_draw_every_frame(false);
    build(engine);
    engine.frame(1.0 / 60);
    // One untimed draw, so that work done only for a first frame stays out of the measurement.
    renderer.render();
    renderer.finish();
    for (auto _ : state) {
        renderer.render();
        // Waits for the drawing to complete, so an iteration covers a whole frame and not just its
        // submission.
        renderer.finish();
    }
    const RenderStats& stats = renderer.stats();
    // A rate divides by the elapsed time: 120 iterations in 2 seconds give 60. The counters below
    // are plain values, reported as they stand.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["meshes"] = stats.meshes_drawn;
    state.counters["culled"] = stats.meshes_culled;
    state.counters["triangles"] = stats.triangles;
    if (const char* folder = std::getenv("AXESTORM_BENCH_PICTURE"))
        renderer.read_pixels().save_png(std::string(folder) + "/" + name + ".png");
}

void BM_RenderLevel1280x720(benchmark::State& state) { run(state, build_level, "level"); }
void BM_RenderMenu1280x720(benchmark::State& state) { run(state, build_menu, "menu"); }
void BM_RenderGameLevel1280x720(benchmark::State& state) { run(state, build_game_level, "game-level"); }

}  // namespace

// Wall-clock time, since drawing done on other threads would not show in the main thread's CPU
// time; the fps rate follows the same clock.
BENCHMARK(BM_RenderLevel1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderMenu1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderGameLevel1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
