// Shared set-up for the input tests: an engine with its input system, frames at 1/60 s, a small
// action document, and a listener that writes every notification of an action into a journal.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input_actions.hpp"
#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace input_test {

using namespace platform;
using namespace platform::input;

// Two maps with every action type, a Dpad composite, two schemes and grouped bindings.
inline const char* const document = R"({
  "name": "TestActions",
  "maps": [
    {"name": "Play", "id": "11111111-0000-0000-0000-000000000001",
     "actions": [
       {"name": "Move", "type": "Value", "id": "11111111-0000-0000-0000-000000000002", "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "Jump", "type": "Button", "id": "11111111-0000-0000-0000-000000000003", "expectedControlType": "Button"},
       {"name": "Sprint", "type": "Value", "id": "11111111-0000-0000-0000-000000000004", "expectedControlType": "Button", "initialStateCheck": true},
       {"name": "Aim", "type": "PassThrough", "id": "11111111-0000-0000-0000-000000000005", "expectedControlType": "Vector2"},
       {"name": "Zoom", "type": "Value", "id": "11111111-0000-0000-0000-000000000006", "expectedControlType": "Axis", "initialStateCheck": true}
     ],
     "bindings": [
       {"name": "", "id": "b1", "path": "<Gamepad>/leftStick", "groups": "Gamepad", "action": "Move"},
       {"name": "Keys", "id": "b2", "path": "Dpad", "groups": "", "action": "Move", "isComposite": true},
       {"name": "up", "id": "b3", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
       {"name": "down", "id": "b4", "path": "<Keyboard>/s", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
       {"name": "left", "id": "b5", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
       {"name": "left", "id": "b6", "path": "<Keyboard>/leftArrow", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
       {"name": "right", "id": "b7", "path": "<Keyboard>/d", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
       {"name": "", "id": "b8", "path": "<Keyboard>/space", "groups": ";Keyboard", "action": "Jump"},
       {"name": "", "id": "b9", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Jump"},
       {"name": "", "id": "b10", "path": "<Keyboard>/leftShift", "groups": "Keyboard", "action": "Sprint"},
       {"name": "", "id": "b11", "path": "<Gamepad>/leftTrigger", "groups": "Gamepad", "action": "Sprint"},
       {"name": "", "id": "b12", "path": "<Mouse>/position", "groups": "Keyboard", "action": "Aim"},
       {"name": "", "id": "b13", "path": "<Touchscreen>/touch*/position", "groups": "Touch", "action": "Aim"},
       {"name": "Wheel", "id": "b14", "path": "1DAxis", "action": "Zoom", "isComposite": true},
       {"name": "negative", "id": "b15", "path": "<Keyboard>/q", "groups": "Keyboard", "action": "Zoom", "isPartOfComposite": true},
       {"name": "positive", "id": "b16", "path": "<Keyboard>/e", "groups": "Keyboard", "action": "Zoom", "isPartOfComposite": true}
     ]},
    {"name": "Menu", "id": "22222222-0000-0000-0000-000000000001",
     "actions": [
       {"name": "Confirm", "type": "Button", "id": "22222222-0000-0000-0000-000000000002"}
     ],
     "bindings": [
       {"name": "", "id": "c1", "path": "*/{Submit}", "groups": "", "action": "Confirm"}
     ]}
  ],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]},
    {"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>"}]}
  ]
})";

// Records "<action> <phase> <value>" for every notification.
struct Journal {
    // Entries stand in the order the notifications arrived, across all watched actions.
    std::vector<std::string> lines;
    // The callbacks hold a pointer to this journal. It must stay at its address and outlive any
    // notification from the action; a copied or moved journal would not receive the lines.
    void watch(InputAction& action) {
        auto note = [this](const CallbackContext& c) {
            std::string value;
            // Only vectors need two numbers. Every other kind is written through as_float, so a
            // pressed button shows as 1.
            switch (c.value.kind) {
                case InputValueKind::vector2:
                    value = fmt::format("({}, {})", c.value.as_vec2().x, c.value.as_vec2().y);
                    break;
                default: value = fmt::format("{}", c.value.as_float());
            }
            lines.push_back(fmt::format("{} {} {}", c.action->name(), phase_name(c.phase), value));
        };
        // One callback serves all three events, because it reads the phase from its context.
        action.started.add(note, this);
        action.performed.add(note, this);
        action.canceled.add(note, this);
    }
    // Hands over the lines and leaves the journal empty, so the next call returns only what was
    // notified in between.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// The test framework builds a new fixture for each test, so no held key, connected pad or queued
// event carries over from one test to the next.
class InputTest : public ::testing::Test {
protected:
    // The engine must be declared before `input`: members are initialised in order of declaration,
    // and `input` is a reference obtained from the engine, valid only while the engine lives.
    Engine engine;
    InputSystem& input = InputSystem::of(engine);

    // Device calls in the tests only queue input, so a frame has to run before their effect can be
    // checked. With a count above 1 the queued input is used up in the first frame and the others
    // run without new events, which lets one-frame states expire.
    void frame(int count = 1) { engine.run_frames(count, 1.0 / 60.0); }

    // Each call parses the document anew, so two sets share no state. The caller owns the set and
    // has to enable it before its actions react.
    std::unique_ptr<InputActionSet> make_set() { return InputActionSet::from_json(document, "test document"); }

    // Log lines of at least warning level written since `after` that contain `text`.
    static bool logged(std::uint64_t after, std::string_view text) {
        for (const auto& e : log::since(after))
            if (e.level >= log::Level::warning && e.text.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace input_test
