// Controller files: the example asset, the scene field that names one, layer weights, and the
// faults the loader reports.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>

#include "animation_fixture.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/whole_file.hpp"

using namespace platform;
using namespace platform::animation;
using ::testing::HasSubstr;

namespace {

// Checks controllers from three sources: the example file, JSON written inline, and files or texts
// that must be refused. The first tests build a rig, let the engine run frames and read the pose
// from the limbs' transforms, since animation shows only after a frame. The refused ones go
// through a table of broken controllers, where the AssetError has to name both the file and the
// fault. The last test does the same with a real file that is too large.
class ControllerAssetTest : public test::AnimationTest {
protected:
    // The example character: Hero / Body / LegL, LegR, ArmL, ArmR.
    Animator& make_example() {
        // The limbs hang directly below Body under these exact names, which limb() looks up. The
        // inherited arm and other pointers stay null with this rig.
        character = &engine.create_object("Hero");
        body = &engine.create_object("Body", character);
        for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) engine.create_object(limb, body);
        auto& animator = character->add_component<Animator>();
        // Through the reflected field, as a scene file assigns it.
        const FieldInfo* field = TypeRegistry::instance().find("Animator")->find_field("controller");
        // Passing the path as text makes the field load the controller, the same route a scene
        // takes.
        field->set(&animator, Value("animation/example.json"));
        return animator;
    }
    // The result is dereferenced unchecked, so the name must be one of the four limbs.
    Transform& limb(const char* name) { return *body->transform().find(name); }
};

TEST_F(ControllerAssetTest, ExampleLoadsFromTheDataFolder) {
    auto& a = make_example();
    ASSERT_TRUE(a.has_controller());
    EXPECT_EQ(a.controller->path(), "animation/example.json");
    // Loading the same path again yields the same object, so animators naming one file share it.
    EXPECT_EQ(a.controller, Assets::load<AnimatorController>("animation/example.json"));
    EXPECT_EQ(a.layer_count(), 2);
    EXPECT_EQ(a.current_state(0).name, "Locomotion");
    EXPECT_TRUE(a.get_bool("Grounded"));

    // Walking swings the legs; the punch needs its trigger and the ground, then comes back.
    a.set_float("Speed", 2);
    // The first frame only enters the state, so 15 of the 16 advance time: 15/60 is 0.25 s.
    engine.run_frames(16, 1.0 / 60);  // a quarter of the walk
    // An angle just below zero reads back as nearly 360, so the distance to 0 is measured around
    // the circle.
    EXPECT_NEAR(delta_angle(limb("LegL").local_euler_angles().x, 0), 0, 0.5f);
    a.set_trigger("Punch");
    // Two frames are enough to start the blend and too few to finish it, so Punch is still the
    // next state and not the current one.
    engine.run_frames(2, 1.0 / 60);
    EXPECT_TRUE(a.is_in_transition(0));
    EXPECT_EQ(a.next_state(0).name, "Punch");
    engine.run_frames(40, 1.0 / 60);
    EXPECT_EQ(a.current_state(0).name, "Locomotion");
}

TEST_F(ControllerAssetTest, LayerWeightsReadBackAndPoseTheCarryingLayer) {
    auto& a = make_example();
    test::LogWatch log;
    EXPECT_FLOAT_EQ(a.get_layer_weight(0), 1);
    EXPECT_FLOAT_EQ(a.get_layer_weight(1), 0);
    a.set_layer_weight(1, 1);
    EXPECT_FLOAT_EQ(a.get_layer_weight(1), 1);
    engine.run_frames(2, 0.1);
    // Compared as a quaternion component because Euler angles read back at a pitch of 90 degrees
    // are ambiguous.
    EXPECT_NEAR(limb("ArmL").local_rotation().x, Quat::euler({-90, 0, 0}).x, 1e-5);

    a.set_layer_weight(1, 0.5f);
    engine.run_frames(1, 0.1);
    // Angles read back from 0 to 360, so -45 appears as 315.
    EXPECT_NEAR(limb("ArmL").local_euler_angles().x, 315, 1e-3);  // half way: -45
    // Weights are clamped to the range 0 to 1, silently: the warning check below covers these
    // calls too.
    a.set_layer_weight(1, 1.5f);
    EXPECT_FLOAT_EQ(a.get_layer_weight(1), 1);
    a.set_layer_weight(1, -1);
    EXPECT_FLOAT_EQ(a.get_layer_weight(1), 0);
    a.set_layer_weight(0, 0.25f);  // the base layer always counts fully
    EXPECT_FLOAT_EQ(a.get_layer_weight(0), 1);
    EXPECT_TRUE(log.warnings().empty());

    // The controller has layers 0 and 1, so 2 is the first index out of range. It reads as 0 and
    // logs one warning.
    EXPECT_FLOAT_EQ(a.get_layer_weight(2), 0);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], HasSubstr("no layer 2 in controller 'animation/example.json'"));
}

// The clip has one good curve and one whose path leads nowhere. The good one must still apply, and
// two frames must give a single warning, not one per frame. A lone key at time 0 holds its value,
// so the scale is simply 2.
TEST_F(ControllerAssetTest, ClipNamingAMissingObjectWarnsAndAnimatesTheRest) {
    character = &engine.create_object("Hero");
    body = &engine.create_object("Body", character);
    auto& a = character->add_component<Animator>();
    test::LogWatch log;
    a.set_controller(AnimatorController::parse(R"({"clips": {"C": {"curves": [
        {"path": "Body", "property": "scale", "keys": [[0, [2, 2, 2]]]},
        {"path": "Body/Gone", "property": "position", "keys": [[0, [1, 1, 1]]]}]}},
      "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
                                               "rig.json"));
    engine.run_frames(2, 0.1);
    EXPECT_EQ(body->transform().local_scale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], HasSubstr("controller 'rig.json' animates 'Body/Gone', which is not below it"));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The message is matched as a substring of the error text.
struct BadController {
    const char* name;
    const char* json;
    const char* message;
};

class LoaderFaultTest : public ::testing::TestWithParam<BadController> {};

TEST_P(LoaderFaultTest, FaultNamesTheFileAndWhatIsWrong) {
    try {
        // The second argument is only a label for error messages; no such file has to exist.
        AnimatorController::parse(GetParam().json, "bad.json");
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("bad.json"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// Wraps the given states in a controller that is otherwise valid, with one parameter each of type
// bool, trigger and int and an empty clip C. The argument must be a string literal, because the
// three pieces are joined by literal concatenation.
#define STATES(x) R"({"parameters": [{"name": "B", "type": "bool"}, {"name": "T", "type": "trigger"}, {"name": "I", "type": "int"}], "clips": {"C": {}}, "layers": [{"states": [)" x "]}]}"

// Each entry should hold a single fault, or another error could be reported first. That is why the
// unknown target still has an exit time, and why most transitions lead from S back to S, a state
// that exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderFaultTest,
    ::testing::Values(
        BadController{"not_json", "{", "not valid JSON"},
        BadController{"no_layers", R"({"parameters": []})", "needs \"layers\""},
        BadController{"bad_type", R"({"parameters": [{"name": "P", "type": "double"}], "layers": [{"states": [{"name": "S"}]}]})",
                      "type 'double' is not bool, int, float or trigger"},
        BadController{"unknown_target", STATES(R"({"name": "S", "transitions": [{"to": "Nowhere", "exit_time": 1}]})"),
                      "state 'S': transitions[0]: no state 'Nowhere'"},
        BadController{"unknown_parameter", STATES(R"({"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "Ghost"}]}]})"),
                      "no parameter 'Ghost'"},
        BadController{"trigger_false", STATES(R"({"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "T", "mode": "false"}]}]})"),
                      "mode 'false' does not fit the trigger parameter 'T'"},
        BadController{"int_without_mode", STATES(R"({"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "I", "value": 1}]}]})"),
                      "missing \"mode\""},
        BadController{"bool_compared", STATES(R"({"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "B", "mode": "greater", "value": 1}]}]})"),
                      "does not fit the bool parameter 'B'"},
        BadController{"nothing_to_wait_for", STATES(R"({"name": "S", "transitions": [{"to": "S"}]})"),
                      "needs a condition or an exit time"},
        BadController{"unknown_clip", STATES(R"({"name": "S", "clip": "Ghost"})"), "no clip 'Ghost'"},
        BadController{"blend_on_bool", STATES(R"({"name": "S", "blend_tree": {"parameter": "B", "children": [{"clip": "C"}]}})"),
                      "a blend tree reads a float parameter"},
        BadController{"unknown_behaviour", STATES(R"({"name": "S", "behaviours": ["Nobody"]})"),
                      "no state behaviour named 'Nobody'"},
        BadController{"behaviour_field", STATES(R"({"name": "S", "behaviours": [{"type": "FollowOnEnter", "speed": 1}]})"),
                      "FollowOnEnter has no field 'speed'"},
        BadController{"duplicate_state", STATES(R"({"name": "S"}, {"name": "S"})"), "state 'S' declared twice"},
        BadController{"keys_out_of_order",
                      R"({"clips": {"C": {"curves": [{"path": "A", "property": "position", "keys": [[1, [0, 0, 0]], [0.5, [1, 1, 1]]]}]}}, "layers": [{"states": [{"name": "S"}]}]})",
                      "clip 'C': curves[0]: keys[1]: key times must not be negative and must ascend"},
        BadController{"short_key",
                      R"({"clips": {"C": {"curves": [{"path": "A", "property": "quaternion", "keys": [[0, [0, 0, 1]]]}]}}, "layers": [{"states": [{"name": "S"}]}]})",
                      "a key is [time, [4 numbers]]"},
        BadController{"event_beyond_length",
                      R"({"clips": {"C": {"length": 1, "events": [{"time": 2, "function": "F"}]}}, "layers": [{"states": [{"name": "S"}]}]})",
                      "beyond the length"},
        BadController{"typo_in_key", STATES(R"({"name": "S", "transitons": []})"), "unknown key 'transitons'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerFile, AFileAboveTheJsonCapIsRefusedNamingFileAndCap) {
    // The process id keeps test runs going on at the same time from using the same file.
    const auto file = std::filesystem::temp_directory_path() / ("axestorm-huge-controller-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is no longer open when
    // it is resized.
    std::ofstream(file) << "{}";
    // One byte above the cap is the smallest size that must be refused.
    std::filesystem::resize_file(file, json_file_cap + 1);  // sparse, nothing on disk
    try {
        AnimatorController::load(file);
        // ADD_FAILURE lets the test carry on to the removal below; FAIL would return here and
        // leave the file behind.
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string() + ": larger than the 64 MiB"));
    }
    std::filesystem::remove(file);
}

}  // namespace
