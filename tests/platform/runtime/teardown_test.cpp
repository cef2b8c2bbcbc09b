// Tearing a scene down (a scene load, the engine going away): which hooks run, in what order, and
// what the hooks of objects still waiting see of those already gone.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"
#include "recorder.hpp"

using namespace platform;
using test::Quiet;
using test::take_journal;
using ::testing::ElementsAre;

namespace {

// Runs `when_destroyed` from its destroy hook.
struct Probe : Component {
    std::function<void()> when_destroyed;
    void on_destroy() override {
        // Calling an empty std::function throws, so a probe without an action must skip the call.
        if (when_destroyed) when_destroyed();
    }
};

struct Teardown : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("axestorm-teardown-" + std::to_string(::getpid()));
    // Held by pointer so that a test can end the engine itself and still read the journal
    // afterwards.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    void SetUp() override {
        take_journal();
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load reads it.
        std::ofstream(dir / "Empty.json") << R"({"objects": []})";
        engine->scenes().set_build_list({"Empty"}, dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Makes a top-level object whose hooks are journaled under its own name.
    GameObject& root(const std::string& name) {
        GameObject& o = engine->create_object(name);
        o.add_component<Quiet>().label = name;
        return o;
    }
};

TEST_F(Teardown, SceneUnloadGoesFirstToLastAndLaterHooksSeeEarlierRootsGone) {
    GameObject& a = root("a");
    GameObject& kept = root("kept");
    engine->dont_destroy_on_load(kept);
    GameObject& b = root("b");
    root("c");
    root("d");
    // Turns false once the object is gone, so the hook can ask about a without touching a
    // destroyed object.
    Ref<GameObject> first(&a);
    bool a_gone = false, kept_found = false, no_holes = true;
    std::size_t roots_seen = 0;
    // Quiet was added to b before this probe, so b:destroy is already in the journal when the
    // action runs. The captured locals stay alive throughout load_now.
    b.add_component<Probe>().when_destroyed = [&] {
        a_gone = !first && !engine->find_any("a");
        kept_found = engine->find("kept") != nullptr;
        for (const auto& r : engine->roots()) no_holes &= r != nullptr;
        roots_seen = engine->roots().size();
        engine->create_object("made while unloading");
        // This puts d's two hooks between those of b and c, and the unload must not run them again
        // when it gets to d's place.
        engine->destroy_immediate(*engine->find("d"));  // out of turn, between loads
    };
    // Drops what building the scene journaled, so that only the unload is compared.
    take_journal();

    ASSERT_TRUE(engine->scenes().load_now("Empty"));

    EXPECT_THAT(take_journal(), ElementsAre("a:disable", "a:destroy", "b:disable", "b:destroy", "d:disable",
                                            "d:destroy", "c:disable", "c:destroy"));
    EXPECT_TRUE(a_gone);
    EXPECT_TRUE(kept_found);
    EXPECT_TRUE(no_holes);
    EXPECT_EQ(roots_seen, 4u);  // kept, b (still going), c, d
    // An object made during the unload is not swept away with the old scene; it stands after the
    // kept one.
    ASSERT_EQ(engine->roots().size(), 2u);
    EXPECT_EQ(engine->roots()[0]->name(), "kept");
    EXPECT_EQ(engine->roots()[1]->name(), "made while unloading");
    EXPECT_EQ(engine->find("c"), nullptr);
}

TEST_F(Teardown, EngineGoesLastRootToFirstWithChildrenAfterTheirParents) {
    GameObject& a = root("a");
    engine->create_object("a1", &a).add_component<Quiet>().label = "a1";
    root("b");
    take_journal();

    // Roots go in reverse, b before a. Within a's tree both disable hooks run before either
    // destroy hook, the parent first each time.
    engine.reset();

    EXPECT_THAT(take_journal(),
                ElementsAre("b:disable", "b:destroy", "a:disable", "a1:disable", "a:destroy", "a1:destroy"));
}

}  // namespace
