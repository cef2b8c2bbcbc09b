// Action documents: what parses, what is refused with which location, loading through the asset
// cache, and binding masks.
#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/input/action_asset.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/whole_file.hpp"

#include "input_fixture.hpp"

namespace input_test {
namespace {

// The indices follow the order of the fixture's document: action 1 is Jump and 3 is Aim, binding 1
// is the Dpad composite, 2 its first part and 7 the space key. Reordering the document breaks
// these checks.
TEST(ActionDocument, ParsesMapsActionsBindingsAndSchemes) {
    InputActionSetDefinition d = parse_input_actions(document);
    EXPECT_EQ(d.name, "TestActions");
    ASSERT_EQ(d.maps.size(), 2u);
    EXPECT_EQ(d.maps[0].actions[1].type, InputActionType::button);
    EXPECT_EQ(d.maps[0].actions[3].type, InputActionType::pass_through);
    EXPECT_TRUE(d.maps[0].actions[0].initial_state_check);
    EXPECT_FALSE(d.maps[0].actions[1].initial_state_check) << "absent means false";
    EXPECT_TRUE(d.maps[0].bindings[1].is_composite);
    EXPECT_TRUE(d.maps[0].bindings[2].is_part_of_composite);
    // The leading separator is kept as written. Splitting into groups is left to the matching,
    // which has to cope with it.
    EXPECT_EQ(d.maps[0].bindings[7].groups, ";Keyboard");
    ASSERT_EQ(d.control_schemes.size(), 3u);
    EXPECT_EQ(d.control_schemes[0].devices[1].device_path, "<Mouse>");
    // lists() answers by device kind, although the document stores paths such as "<Mouse>".
    EXPECT_TRUE(d.control_schemes[0].lists(DeviceKind::mouse));
    EXPECT_FALSE(d.control_schemes[0].lists(DeviceKind::gamepad));
}

TEST(ActionDocument, FaultsNameTheirPlace) {
    // Places are counted from zero, and a duplicate is reported at its second occurrence. Names
    // are compared without regard to case, so "a" clashes with "A" and map "m" with "M".
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {"[]", "document: must be a JSON object"},
        {R"({"name": "x"})", "document: \"maps\" is missing"},
        {R"({"maps": [{"actions": []}]})", "maps[0]: \"name\" is missing"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Toggle"}]}]})",
         "maps[0].actions[0]: \"type\" is 'Toggle'"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value"}, {"name": "a", "type": "Button"}]}]})",
         "maps[0].actions[1]: a second action named 'a'"},
        {R"({"maps": [{"name": "M", "bindings": [{"path": "<Keyboard>/w", "isPartOfComposite": true}]}]})",
         "maps[0].bindings[0]: a composite part with no composite before it"},
        {R"({"maps": [{"name": "M", "bindings": [{"path": 3}]}]})", "maps[0].bindings[0]: \"path\" must be text"},
        {R"({"maps": [{"name": "M"}, {"name": "m"}]})", "maps[1]: a second map named 'm'"},
        {R"({"maps": [], "controlSchemes": [{"name": "S", "devices": [{}]}]})",
         "controlSchemes[0].devices[0]: \"devicePath\" is missing"},
    };
    for (auto [text, message] : cases) {
        try {
            parse_input_actions(text, "bad.inputactions");
            // A non-fatal failure, so the remaining cases still run when one document is wrongly
            // accepted.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputError& e) {
            std::string what = e.what();
            // rfind with position 0 can match only at the start, so this checks that the source
            // name comes first. The expected message may stand anywhere after it.
            EXPECT_EQ(what.rfind("bad.inputactions: ", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

// Unlike the faults above, a binding to a missing action does not refuse the document. The set is
// built, the binding to "B" is dropped with a warning, and "A" keeps its single binding.
TEST(ActionDocument, BindingsToUnknownActionsAreWarnedAboutAndIgnored) {
    auto before = log::last_sequence();
    auto set = InputActionSet::from_json(
        R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
            "bindings": [{"path": "<Keyboard>/x", "action": "B"}, {"path": "<Keyboard>/y", "action": "A"}]}]})");
    bool warned = false;
    for (const auto& e : log::since(before)) warned |= e.text.find("'B'") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(set->find_action("A")->bindings().size(), 1u);
}

TEST(ActionDocument, LoadsThroughTheAssetCache) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates
    // repeated runs within one process.
    auto root = std::filesystem::temp_directory_path() / fmt::format("axestorm-input-{}-{}", ::getpid(), counter++);
    std::filesystem::create_directories(root / "input");
    std::ofstream(root / "input" / "test.inputactions") << document;
    std::ofstream(root / "input" / "broken.inputactions") << R"({"maps": [{"name": 1}]})";
    std::ofstream(root / "input" / "huge.inputactions") << document;
    // One byte above the cap is enough to be refused, and the message expected below is about the
    // size, not about the content.
    std::filesystem::resize_file(root / "input" / "huge.inputactions", json_file_cap + 1);  // sparse
    // The asset root is shared by the whole process, so it is kept here and put back at the end;
    // later tests would otherwise look in a deleted directory.
    auto old_root = Assets::root();
    Assets::set_root(root);
    auto asset = Assets::load<InputActionAsset>("input/test.inputactions");
    EXPECT_EQ(asset->name(), "TestActions");
    // Loading the same path again gives the same object, which shows that the second call is
    // served from the cache.
    EXPECT_EQ(asset, Assets::load<InputActionAsset>("input/test.inputactions"));
    // A live set is built from the shared asset, and its actions can be looked up as "map/action".
    InputActionSet live(*asset);
    EXPECT_NE(live.find_action("Play/Move"), nullptr);
    try {
        // Through the cache a parse fault arrives as an AssetError, but its text still carries the
        // place inside the document.
        Assets::load<InputActionAsset>("input/broken.inputactions");
        ADD_FAILURE() << "broken document loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("maps[0]: \"name\" must be text"), std::string::npos) << e.what();
    }
    try {
        Assets::load<InputActionAsset>("input/huge.inputactions");
        ADD_FAILURE() << "a document above the cap loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("huge.inputactions: larger than the 64 MiB"), std::string::npos) << e.what();
    }
    Assets::set_root(old_root);
    std::filesystem::remove_all(root);
}

TEST(BindingMask, MatchesEveryFieldItSets) {
    InputBinding b;
    b.path = "<Keyboard>/w";
    b.groups = ";Keyboard&Mouse;Gamepad";
    b.action = "Move";
    b.name = "up";
    struct Case {
        InputBinding mask;
        bool matches;
    };
    auto mask = [](std::string path, std::string groups, std::string action) {
        InputBinding m;
        m.path = std::move(path);
        m.groups = std::move(groups);
        m.action = std::move(action);
        return m;
    };
    // A mask matches when all the fields it sets agree. One common group is enough, so
    // "Touch;Keyboard&Mouse" matches by its second entry, and ";" names no group and so asks for
    // nothing. Paths and groups ignore case, and "Player/Move" matches the action "Move". In the
    // last case path and action agree, yet the group alone rejects the binding.
    const Case cases[] = {
        {mask("", "", ""), true},
        {mask("", "Gamepad", ""), true},
        {mask("", "gamepad", ""), true},
        {mask("", "Touch", ""), false},
        {mask("", "Touch;Keyboard&Mouse", ""), true},
        {mask("", ";", ""), true},
        {mask("<keyboard>/W", "", ""), true},
        {mask("<Keyboard>/s", "", ""), false},
        {mask("", "", "Player/Move"), true},
        {mask("", "", "Look"), false},
        {mask("<Keyboard>/w", "Touch", "Move"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mask.matches(b), c.matches) << c.mask.path << " | " << c.mask.groups << " | " << c.mask.action;
    // A binding without groups is not a wildcard: as soon as a mask asks for a group, the binding
    // is left out.
    InputBinding no_groups;
    no_groups.path = "*/{Submit}";
    EXPECT_FALSE(InputBinding::mask_by_group("Gamepad").matches(no_groups));
}

}  // namespace
}  // namespace input_test
