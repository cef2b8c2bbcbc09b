/*
 * Writes small scene and template files into a temporary folder, loads them through the scene
 * manager and compares the resulting objects, fields, log entries and hooks. A load reads the file
 * and its templates, then resolves references by path, and only after that lets activation hooks
 * run; a fault on the way leaves the current scene as it was. Faults are checked through the log,
 * by taking its last sequence number first and searching the entries added since. The last group
 * covers when a scene switch happens, for both immediate and background loads.
 */
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"
#include "recorder.hpp"

using namespace platform;
using ::testing::HasSubstr;

namespace test {
// Declared by hand because recorder.hpp does not offer it. The tests reach the component's fields
// by name through field_of, so they do not need its type.
Component* linker_of(GameObject& o);
}

namespace {

// A data folder of its own, removed afterwards.
struct DataFolder {
    std::filesystem::path root;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the tests within one program. Only the scenes and templates folders are made, so files
    // can be written to no other subfolder.
    DataFolder() {
        root = std::filesystem::temp_directory_path() /
               ("axestorm-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        Assets::set_root(root);
    }
    ~DataFolder() {
        // The asset root is moved back before the folder goes, so it does not point at a deleted
        // folder.
        Assets::set_root(AXESTORM_DATA_DIR);
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a load reads it.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// Reads a field by its name through reflection. The field must exist, because the result of the
// search is used unchecked.
Value field_of(Component* c, const std::string& name) { return c->type()->find_field(name)->get(c); }

struct SceneFiles : ::testing::Test {
    // Declared before the engine, so the asset root is set before the engine is built and the
    // folder is still there while the engine is torn down.
    DataFolder data;
    Engine engine;
    void SetUp() override {
        test::take_journal();
        // Scenes are loaded by a name from this list, and the file of that name is only needed
        // once a test loads it.
        data.write("scenes/build.json", R"({"scenes": ["Boot", "Menu", "Level"]})");
        engine.scenes().load_build_list(data.root / "scenes");
    }
};

TEST_F(SceneFiles, EveryFieldKindIsAssignedAndReferencesResolveByPath) {
    data.write("scenes/Boot.json", R"({"objects": [
      {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Player", "layer": 9,
       "components": [{"type": "Linker", "flag": true, "count": 7, "ratio": 0.25, "text": "hello",
                       "offset": [1, 2, 3], "tint": "#ff000080", "side": "Right",
                       "target": {"ref": "Other/Deep"}, "recorder": {"ref": "Other"},
                       "targets": [{"ref": "Other"}, null, {"ref": "Other/Deep"}],
                       "tuning": {"speed": 2.5, "steps": [1, 2]},
                       "tunings": [{"speed": 1}, {"steps": [3]}]}]},
      {"name": "Other", "components": [{"type": "Recorder", "label": "other"}],
       "children": [{"name": "Deep", "active": false}]}
    ]})");
    // The name is matched without regard to case, while current_scene gives the spelling of the
    // build list.
    ASSERT_TRUE(engine.scenes().load_now("boot"));
    EXPECT_EQ(engine.scenes().current_scene(), "Boot");
    GameObject* holder = engine.find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->layer(), 9);
    // A turn of 90 degrees about y swings the forward direction from z to x.
    EXPECT_NEAR(holder->transform().forward().x, 1.0f, 1e-5f);
    Component* l = test::linker_of(*holder);
    EXPECT_EQ(field_of(l, "count"), Value(7));
    EXPECT_EQ(field_of(l, "ratio"), Value(0.25));
    EXPECT_EQ(field_of(l, "text"), Value("hello"));
    EXPECT_EQ(field_of(l, "side"), Value("Right"));
    // The last two digits of the colour are its alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(field_of(l, "tint").get_if<Value::Array>()->at(3).as_number(), 128.0 / 255.0, 1e-6);
    // Deep is inactive, so find would miss it; a reference in a scene file reaches inactive
    // objects too.
    GameObject* deep = engine.find_any("Other/Deep");
    EXPECT_EQ(field_of(l, "target"), Value(Link{deep}));
    // The file gives only an object path. Because the field holds a component, the link ends up at
    // the Recorder on that object.
    EXPECT_EQ(field_of(l, "recorder"), Value(Link{engine.find("Other")->get_component<test::Recorder>()}));
    auto targets = field_of(l, "targets");
    ASSERT_EQ(targets.get_if<Value::Array>()->size(), 3u);
    // A null entry keeps its place as an empty link, so the list still has three entries.
    EXPECT_EQ(targets.get_if<Value::Array>()->at(1), Value(Link{nullptr}));
    auto tuning = *field_of(l, "tuning").get_if<Value::Record>();
    EXPECT_EQ(tuning.at("speed"), Value(2.5));
    EXPECT_EQ(field_of(l, "tunings").get_if<Value::Array>()->size(), 2u);
}

TEST_F(SceneFiles, FaultsNameFileObjectPathAndFieldAndKeepTheCurrentScene) {
    // A scene has to be running first, to show that the failed load leaves it untouched.
    data.write("scenes/Boot.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder"}]}]})");
    data.write("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Bar", "components": [
          {"type": "Linker", "count": "seven", "ratio": [1], "nosuch": 1, "side": "Up",
           "target": {"ref": "Canvas/Missing"}},
          {"type": "NoSuchComponent"}]}]}
    ]})");
    ASSERT_TRUE(engine.scenes().load_now("Boot"));
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Menu"));
    // Joined into one text because a single load reports several faults, and the checks should not
    // depend on which entry holds which.
    std::string all;
    for (const auto& e : log::since(before)) all += e.text + "\n";
    // One bad field does not stop the reading: the other fields of the component and the next
    // component are still checked, so an author sees these faults together.
    EXPECT_THAT(all, HasSubstr("Menu.json: Canvas/Bar: Linker.count: expected a whole number"));
    EXPECT_THAT(all, HasSubstr("Canvas/Bar: Linker.ratio"));
    EXPECT_THAT(all, HasSubstr("has no field 'nosuch'"));
    EXPECT_THAT(all, HasSubstr("'Up' is not one of: Left, Right"));
    EXPECT_THAT(all, HasSubstr("unknown component type 'NoSuchComponent'"));
    EXPECT_EQ(engine.scenes().current_scene(), "Boot");
    EXPECT_NE(engine.find("Keep"), nullptr);
}

TEST_F(SceneFiles, UnresolvedReferenceFailsTheLoadWithoutRunningAnyHook) {
    // The file reads without fault and fails only when references are resolved. A's Recorder would
    // write an awake line if anything had been activated by then.
    data.write("scenes/Menu.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder"}, {"type": "Linker", "target": {"ref": "B/Nope"}}]},
      {"name": "B"}]})");
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Menu"));
    std::string all;
    for (const auto& e : log::since(before)) all += e.text + "\n";
    EXPECT_THAT(all, HasSubstr("Menu.json: A: Linker.target: no object at path 'B/Nope'"));
    EXPECT_TRUE(test::take_journal().empty());
    // No scene was loaded before, so any root left here would be a remnant of the failed load.
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(SceneFiles, ReferencesAndOverridesPickSiblingsByIndex) {
    data.write("templates/rack.json", R"({"name": "Rack", "children": [
        {"name": "Slot"}, {"name": "Slot"}, {"name": "Slot", "children": [{"name": "Pin"}, {"name": "Pin"}]}]})");
    // Both racks are called B, so a plain "B" means the first one and "B[1]" the second. The
    // override path starts below the instance, not at the scene root.
    data.write("scenes/Menu.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Linker", "target": {"ref": "B[1]/Slot[2]/Pin[1]"},
                                    "targets": [{"ref": "B"}, {"ref": "B[0]/Slot[1]"}]}]},
      {"template": "templates/rack.json", "name": "B"},
      {"template": "templates/rack.json", "name": "B", "overrides": [{"path": "Slot[2]/Pin[1]", "tag": "Picked"}]}]})");
    ASSERT_TRUE(engine.scenes().load_now("Menu"));
    GameObject* pin = engine.find("B[1]/Slot[2]/Pin[1]");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->tag(), "Picked");
    // The override touches only its own instance; the same pin in the first rack keeps the default
    // tag.
    EXPECT_EQ(engine.find("B[0]/Slot[2]/Pin[1]")->tag(), "Untagged");
    Component* l = test::linker_of(*engine.find("A"));
    EXPECT_EQ(field_of(l, "target"), Value(Link{pin}));
    auto targets = *field_of(l, "targets").get_if<Value::Array>();
    // A is root 0, so root 1 is the first B.
    EXPECT_EQ(targets[0], Value(Link{engine.roots()[1].get()}));
    EXPECT_EQ(targets[1], Value(Link{engine.roots()[1]->children()[1].get()}));
}

TEST_F(SceneFiles, BadOrOutOfRangeIndicesAreFaultsOfTheField) {
    data.write("templates/rack.json", R"({"name": "Rack", "children": [{"name": "Slot"}]})");
    // 4294967296 is 2 to the power of 32. Cut to 32 bits it would become 0 and pick the one Slot
    // there is, so the index has to be refused before it is narrowed.
    data.write("scenes/Menu.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Linker", "target": {"ref": "B[-2147483648]"},
                                    "recorder": {"ref": "B/Slot[1]"}, "targets": [{"ref": "B/Slot[x]"}]}]},
      {"template": "templates/rack.json", "name": "B", "overrides": [{"path": "Slot[4294967296]", "active": false}]}]})");
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Menu"));
    std::string all;
    for (const auto& e : log::since(before)) all += e.text + "\n";
    EXPECT_THAT(all, HasSubstr("override: 'Slot[4294967296]' is not a valid object path"));
    // Reading stops at the faulty override; references are checked once the file reads cleanly.
    data.write("scenes/Menu.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Linker", "target": {"ref": "B[-2147483648]"},
                                    "recorder": {"ref": "B/Slot[1]"}, "targets": [{"ref": "B/Slot[x]"}]}]},
      {"template": "templates/rack.json", "name": "B"}]})");
    // Both the starting number and the text are renewed, so nothing from the first load can
    // satisfy the checks on the second.
    before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Menu"));
    all.clear();
    for (const auto& e : log::since(before)) all += e.text + "\n";
    EXPECT_THAT(all, HasSubstr("Menu.json: A: Linker.target: 'B[-2147483648]' is not a valid object path"));
    // This path reads well, but there is only one Slot, so the message differs from the one for
    // paths that cannot be read.
    EXPECT_THAT(all, HasSubstr("Menu.json: A: Linker.recorder: no object at path 'B/Slot[1]'"));
    EXPECT_THAT(all, HasSubstr("Menu.json: A: Linker.targets: 'B/Slot[x]' is not a valid object path"));
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(SceneFiles, BrokenJsonIsReportedWithItsLine) {
    // The doubled comma stands on the second line of the text, and the report must say so.
    data.write("scenes/Menu.json", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}");
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Menu"));
    ASSERT_FALSE(log::since(before).empty());
    EXPECT_THAT(log::since(before).front().text, HasSubstr("Menu.json: line 2: not valid JSON"));
}

TEST_F(SceneFiles, AbsurdlyDeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    std::string deep = R"({"objects": [{"name": "A", "components": [{"type": "Linker", "tunings": )";
    deep += std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
    data.write("scenes/Menu.json", deep);
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now("Menu"));
    ASSERT_FALSE(log::since(before).empty());
    EXPECT_THAT(log::since(before).front().text, HasSubstr("Menu.json: line 1: nested more than 256 levels deep"));
}

TEST_F(SceneFiles, TemplateInstancesTakeOverridesAndKeepTheirInnerReferences) {
    // "Lid" is looked up from the root of the template, so each instance has to link to its own
    // lid.
    data.write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "Linker", "count": 1,
        "target": {"ref": "Lid"}}], "children": [{"name": "Lid", "components": [{"type": "Recorder", "label": "lid"}]}]})");
    data.write("scenes/Level.json", R"({"objects": [
      {"name": "World"},
      {"template": "templates/crate.json", "name": "CrateA", "position": [5, 0, 0],
       "components": [{"type": "Linker", "count": 2}],
       "overrides": [{"path": "Lid", "active": false, "components": [{"type": "Recorder", "label": "changed"}]}]},
      {"template": "templates/crate.json", "name": "CrateB",
       "components": [{"type": "Linker", "targets": [{"ref": "World"}, {"ref": "CrateA/Lid"}]}]}
    ]})");
    ASSERT_TRUE(engine.scenes().load_now("Level"));
    GameObject* a = engine.find("CrateA");
    GameObject* b = engine.find("CrateB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform().position().x, 5.0f);
    EXPECT_EQ(field_of(test::linker_of(*a), "count"), Value(2));
    EXPECT_EQ(field_of(test::linker_of(*b), "count"), Value(1));
    // The override made this lid inactive, so only find_any reaches it. References to it still
    // resolve.
    GameObject* lid_a = engine.find_any("CrateA/Lid");
    EXPECT_FALSE(lid_a->active_self());
    EXPECT_EQ(lid_a->get_component<test::Recorder>()->label, "changed");
    EXPECT_EQ(field_of(test::linker_of(*a), "target"), Value(Link{lid_a}));
    EXPECT_EQ(field_of(test::linker_of(*b), "target"), Value(Link{engine.find("CrateB/Lid")}));
    auto targets = *field_of(test::linker_of(*b), "targets").get_if<Value::Array>();
    EXPECT_EQ(targets[0], Value(Link{engine.find("World")}));
    EXPECT_EQ(targets[1], Value(Link{lid_a}));
}

// Expects the load to fail and returns the text of the log entries it added, one per line.
std::string faults_of_loading(Engine& engine, const std::string& scene) {
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load_now(scene));
    std::string all;
    for (const auto& e : log::since(before)) all += e.text + "\n";
    return all;
}

TEST_F(SceneFiles, ATemplateThatIncludesItselfIsReportedWithTheChainAndNothingIsBuilt) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string where;
        std::string chain;
    };
    // The first case closes the loop through a second file and spells the path with "./", so paths
    // have to be brought to one form before they are compared. The second includes itself
    // directly, but two levels down. The expected location is the object that closes the loop.
    const Case cases[] = {
        {{{"templates/a.json", R"({"name": "A", "children": [{"template": "templates/b.json", "name": "ToB"}]})"},
          {"templates/b.json", R"({"name": "B", "components": [{"type": "Quiet"}],
                                  "children": [{"template": "templates/./a.json", "name": "Back"}]})"}},
         "templates/b.json: B/Back: ",
         "template includes itself: templates/a.json → templates/b.json → templates/a.json"},
        {{{"templates/a.json", R"({"name": "A", "children": [{"name": "Arm", "children": [
              {"template": "templates/a.json", "name": "Again"}]}]})"}},
         "templates/a.json: A/Arm/Again: ",
         "template includes itself: templates/a.json → templates/a.json"},
    };
    for (const Case& c : cases) {
        // Both cases write their own templates/a.json, so nothing kept from the first may stand in
        // for the second.
        Assets::clear_cache();
        for (const auto& [file, text] : c.files) data.write(file, text);
        // Keep is faultless and comes before the broken object. If objects were built while
        // reading, it would show up among the roots or in the journal.
        data.write("scenes/Level.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Quiet"}]},
            {"template": "templates/a.json", "name": "Top"}]})");
        std::string faults = faults_of_loading(engine, "Level");
        EXPECT_THAT(faults, HasSubstr(c.where + c.chain)) << c.chain;
        // Besides the place inside the template, the report names the scene object that asked for
        // it.
        EXPECT_THAT(faults, HasSubstr("Level.json: Top: template: ")) << c.chain;
        EXPECT_TRUE(engine.roots().empty());
        EXPECT_TRUE(test::take_journal().empty());
        // Spawning from code meets the same check.
        EXPECT_THROW(Assets::load<Template>("templates/a.json"), SceneError);
    }
}

TEST_F(SceneFiles, TemplatesSharedWithoutACycleLoadAndNestingTooDeepIsAFault) {
    data.write("templates/leaf.json", R"({"name": "Leaf"})");
    // The same file is used again and again but not inside itself. The cycle check therefore has
    // to look at the chain of templates being read, not at whether a file was seen before.
    data.write("templates/pair.json", R"({"name": "Pair", "children": [
        {"template": "templates/leaf.json"}, {"template": "templates/leaf.json"}]})");
    data.write("scenes/Menu.json", R"({"objects": [{"template": "templates/pair.json"}, {"template": "templates/pair.json"}]})");
    ASSERT_TRUE(engine.scenes().load_now("Menu"));
    // Neither the scene nor the pair gives names, so the objects take the names in their
    // templates.
    EXPECT_NE(engine.find("Pair[1]/Leaf[1]"), nullptr);

    // t0 → t1 → … → t39: no cycle, but deeper than any real content goes.
    for (int i = 0; i < 40; ++i)
        data.write("templates/t" + std::to_string(i) + ".json",
                   R"({"name": "T", "children": [{"template": "templates/t)" + std::to_string(i + 1) + R"(.json"}]})");
    // t39 refers to t40, so the chain has to end in a real file; otherwise a missing template
    // would be a second fault beside the depth.
    data.write("templates/t40.json", R"({"name": "End"})");
    data.write("scenes/Level.json", R"({"objects": [{"template": "templates/t0.json"}]})");
    EXPECT_THAT(faults_of_loading(engine, "Level"),
                HasSubstr("templates nested more than 32 deep: templates/t0.json → templates/t1.json → "));
    EXPECT_EQ(engine.scenes().current_scene(), "Menu");
}

TEST_F(SceneFiles, SpawnedTemplateIsNamedCloneAndItsReferencesPointIntoTheCopy) {
    data.write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "Linker",
        "target": {"ref": "Lid"}, "recorder": {"ref": "Lid"}}], "children": [{"name": "Lid", "components": [{"type": "Recorder"}]}]})");
    // Loaded once and spawned twice: the template must stay unchanged by a spawn, and each copy
    // must link to its own lid.
    auto crate = Assets::load<Template>("templates/crate.json");
    GameObject& first = spawn(engine, *crate, Vec3{1, 0, 0}, Quat::identity());
    GameObject& second = spawn(engine, *crate);
    EXPECT_EQ(first.name(), "Crate(Clone)");
    EXPECT_EQ(first.transform().position().x, 1.0f);
    EXPECT_EQ(field_of(test::linker_of(first), "target"), Value(Link{first.children()[0].get()}));
    EXPECT_EQ(field_of(test::linker_of(second), "target"), Value(Link{second.children()[0].get()}));

    // Copying a live object has to redirect links as well. A plain copy of the fields would leave
    // both links pointing into the first crate.
    GameObject& copy = engine.instantiate(first);
    // Another "(Clone)" is added to the name the copied object already has.
    EXPECT_EQ(copy.name(), "Crate(Clone)(Clone)");
    EXPECT_EQ(field_of(test::linker_of(copy), "target"), Value(Link{copy.children()[0].get()}));
    EXPECT_EQ(field_of(test::linker_of(copy), "recorder"),
              Value(Link{copy.children()[0]->get_component<test::Recorder>()}));
}

TEST_F(SceneFiles, ActivationHooksRunAfterTheWholeSceneIsBuiltAndAssigned) {
    data.write("scenes/Boot.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Quiet", "label": "a"}]},
      {"name": "B", "active": false, "components": [{"type": "Quiet", "label": "b"}]},
      {"name": "C", "components": [{"type": "Quiet", "label": "c"}]}]})");
    ASSERT_TRUE(engine.scenes().load_now("Boot"));
    // The lines carry the labels from the file and not the default "q", so the fields were
    // assigned before awake. B is inactive and writes nothing.
    EXPECT_EQ(test::take_journal(), (std::vector<std::string>{"a:awake", "a:enable", "c:awake", "c:enable"}));
    engine.frame(0.02);
    EXPECT_EQ(test::take_journal(), (std::vector<std::string>{"a:start", "c:start"}));
}

struct SceneLoading : SceneFiles {
    void SetUp() override {
        // The base makes the build list that the load below needs. Each scene then gets one root
        // named after it, such as BootRoot, which tells the scenes apart.
        SceneFiles::SetUp();
        for (const char* name : {"Boot", "Menu", "Level"})
            data.write(std::string("scenes/") + name + ".json",
                       std::string(R"({"objects": [{"name": ")") + name + R"(Root"}]})");
        ASSERT_TRUE(engine.scenes().load_now("Boot"));
    }
};

TEST_F(SceneLoading, SynchronousLoadSwitchesAtTheStartOfTheNextFrameWhateverTheCase) {
    // The call only accepts the request. Boot stays current until a frame begins, so code that
    // asks for a scene can finish its own frame first.
    EXPECT_TRUE(engine.scenes().load("mEnU"));
    EXPECT_EQ(engine.scenes().current_scene(), "Boot");
    engine.frame(0.02);
    EXPECT_EQ(engine.scenes().current_scene(), "Menu");
    EXPECT_EQ(engine.find("BootRoot"), nullptr);
    EXPECT_NE(engine.find("MenuRoot"), nullptr);
}

TEST_F(SceneLoading, UnknownNameIsReportedAndTheSceneKept) {
    auto before = log::last_sequence();
    EXPECT_FALSE(engine.scenes().load("Nowhere"));
    EXPECT_EQ(engine.scenes().load_async("Nowhere"), nullptr);
    // A frame is run to show that the refused requests left nothing waiting to be switched to.
    engine.frame(0.02);
    EXPECT_EQ(engine.scenes().current_scene(), "Boot");
    ASSERT_FALSE(log::since(before).empty());
    EXPECT_THAT(log::since(before).front().text, HasSubstr("'Nowhere'"));
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    // A fixed step ties progress to the number of frames instead of real loading speed, which
    // makes the values below exact.
    engine.scenes().set_fixed_progress_step(0.1f);
    auto load = engine.scenes().load_async("level");
    ASSERT_NE(load, nullptr);
    load->set_allow_scene_activation(false);
    std::vector<float> seen;
    // Progress reaches 0.9 in the ninth frame, and the three frames after it show that it stays
    // there while activation is held back.
    for (int i = 0; i < 12; ++i) {
        engine.frame(0.02);
        seen.push_back(load->progress());
    }
    EXPECT_NEAR(seen[0], 0.1f, 1e-5f);
    EXPECT_NEAR(seen[4], 0.5f, 1e-5f);
    EXPECT_NEAR(seen.back(), 0.9f, 1e-5f);
    EXPECT_FALSE(load->is_done());
    EXPECT_EQ(engine.scenes().current_scene(), "Boot");
    load->set_allow_scene_activation(true);
    // Once allowed, a single frame is enough to switch scenes and take progress to exactly 1.
    engine.frame(0.02);
    EXPECT_TRUE(load->is_done());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().current_scene(), "Level");
}

TEST_F(SceneLoading, ProgressKeepsClimbingWhenTheBackgroundWorkFinishesEarly) {
    engine.scenes().set_fixed_progress_step(0.1f);
    auto load = engine.scenes().load_async("Menu");
    load->set_allow_scene_activation(false);
    // Far longer than reading a one-object file takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The file has long been read by now, yet progress moves by one step for each frame: 0.3 after
    // three and 0.9 after six more, without a jump.
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
    EXPECT_NEAR(load->progress(), 0.3f, 1e-5f);
    for (int i = 0; i < 6; ++i) engine.frame(0.02);
    EXPECT_NEAR(load->progress(), 0.9f, 1e-5f);
}

TEST_F(SceneLoading, PersistentObjectsOutliveSceneLoads) {
    GameObject& keeper = engine.create_object("Keeper");
    engine.create_object("Child", &keeper);
    // Only the parent is marked, and the child survives with it. BootRoot being gone proves that
    // the switch really took place.
    engine.dont_destroy_on_load(keeper);
    engine.scenes().load("Menu");
    engine.frame(0.02);
    EXPECT_NE(engine.find("Keeper/Child"), nullptr);
    EXPECT_EQ(engine.find("BootRoot"), nullptr);
}

}  // namespace
