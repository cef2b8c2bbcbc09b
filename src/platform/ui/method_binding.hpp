// A call that scene data binds to a UI event (a button's click, a slider's change): a registered
// method of a component on some object, with no argument or one fixed argument.
//
//   "on_click": [{ "target": {"ref": "Canvas/Menu"}, "component": "MainMenuUIHandler",
//                  "method": "LevelButtonPressed", "argument": "Int", "int_value": 3 }]
//
// The component "GameObject" stands for the target object itself and offers "SetActive" (bool).
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/object.hpp"
#include "platform/runtime/value.hpp"

namespace platform {
class Component;
class GameObject;
}

namespace platform::ui {

enum class ArgumentKind { none, int_value, float_value, text_value, bool_value, object_value, asset_value };

struct MethodBinding {
    Ref<GameObject> target;
    std::string component;  // registered type name of the component on the target
    std::string method;     // registered method name
    ArgumentKind argument = ArgumentKind::none;
    int int_value = 0;
    float float_value = 0;
    std::string text_value;
    bool bool_value = false;
    Ref<GameObject> object_value;
    std::string asset_path;  // loaded as the kind the method takes, under data/

    // The fixed argument, or empty for none.
    Value fixed_argument() const;
};

// Calls one binding on behalf of `owner` (the button or slider, named in error lines). With no
// fixed argument, a method that takes one parameter receives `event_value` (a slider's new
// value); a method without parameters is called plainly. Faults are logged, never thrown.
void invoke(const MethodBinding& binding, Component& owner, const Value& event_value = {});
void invoke_all(const std::vector<MethodBinding>& bindings, Component& owner, const Value& event_value = {});

// Registers the record with reflection once. Types with binding fields call it before they
// describe themselves, as registrations in different files run in no fixed order.
void register_method_binding();

}  // namespace platform::ui
