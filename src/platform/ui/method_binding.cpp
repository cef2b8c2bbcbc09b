/*
 * Turns bindings from scene data into method calls. `invoke_all` walks a list and hands each entry
 * to `invoke`, which resolves the target object, finds the component by its registered type name,
 * picks the argument and passes the call to the engine. The name "GameObject" branches off to the
 * object itself instead. A missing target or component is logged under the owner's path and ends
 * that one call, so later bindings in the list still run.
 */
#include "platform/ui/method_binding.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::ui {

// Reads only the field that `argument` selects; values left in the other fields have no effect.
Value MethodBinding::fixed_argument() const {
    switch (argument) {
        case ArgumentKind::none: return {};
        case ArgumentKind::int_value: return int_value;
        case ArgumentKind::float_value: return float_value;
        case ArgumentKind::text_value: return text_value;
        case ArgumentKind::bool_value: return bool_value;
        case ArgumentKind::object_value: return Link{object_value.get()};
        // The method's own parameter type decides what kind of asset the path loads as.
        case ArgumentKind::asset_value: return asset_path;
    }
    // Reached only when `argument` holds a number outside the enumerators; it then counts as no
    // argument.
    return {};
}

namespace {

// Matches with `is_a`, so a base type's name also finds a derived component, and the first match
// in component order wins. An unregistered name and an absent component both give null, so the
// caller reports them alike.
Component* find_component(GameObject& target, const std::string& type_name) {
    const TypeInfo* wanted = TypeRegistry::instance().find(type_name);
    if (!wanted) return nullptr;
    for (const auto& c : target.components())
        if (c->type() && c->type()->is_a(*wanted)) return c.get();
    return nullptr;
}

void call_on_object(const MethodBinding& binding, GameObject& target, Component& owner) {
    if (binding.method != "SetActive" || binding.argument != ArgumentKind::bool_value) {
        log::error("UI binding on '{}': GameObject offers only SetActive with a bool, not {}",
                   owner.game_object().path(), binding.method);
        return;
    }
    Ref<GameObject> alive(&target);
    owner.engine().guarded(&owner, "SetActive", [&] { alive->set_active(binding.bool_value); });
}

}  // namespace

void invoke(const MethodBinding& binding, Component& owner, const Value& event_value) {
    GameObject* target = binding.target.get();
    if (!target) {
        log::error("UI binding on '{}' calls {}.{} on a missing object", owner.game_object().path(),
                   binding.component, binding.method);
        return;
    }
    // Has to come before the component search, since this name stands for the target itself and
    // not for one of its components.
    if (binding.component == "GameObject") return call_on_object(binding, *target, owner);
    Component* component = find_component(*target, binding.component);
    if (!component) {
        log::error("UI binding on '{}': '{}' has no {}", owner.game_object().path(), target->path(),
                   binding.component);
        return;
    }
    Value argument = binding.fixed_argument();
    // The event value fills in only when the binding fixes no argument and the method takes
    // exactly one parameter. A slider event of 0.7 thus reaches a one-parameter method as 0.7,
    // while a binding with a fixed Int 3 still passes 3. For an unknown method `info` is null and
    // the argument stays empty.
    if (binding.argument == ArgumentKind::none && !event_value.empty()) {
        const MethodInfo* info = component->type()->find_method(binding.method);
        if (info && info->arity == 1) argument = event_value;
    }
    owner.engine().call_method(*component, binding.method, argument);
}

void invoke_all(const std::vector<MethodBinding>& bindings, Component& owner, const Value& event_value) {
    // A handler may destroy the owner or edit the list; work on a copy while the owner lives.
    const std::vector<MethodBinding> calls = bindings;
    Ref<Component> alive(&owner);
    for (const auto& binding : calls) {
        // Checked before each call because the previous one may have destroyed the owner; the
        // remaining bindings are then dropped.
        if (!alive) return;
        invoke(binding, owner, event_value);
    }
}

void register_method_binding() {
    // A function-local static runs its initialiser once, on the first call, so several types can
    // call this during static initialisation in whatever order.
    static const bool registered = [] {
        register_enum<ArgumentKind>("ArgumentKind", {{"None", ArgumentKind::none},
                                                     {"Int", ArgumentKind::int_value},
                                                     {"Float", ArgumentKind::float_value},
                                                     {"Text", ArgumentKind::text_value},
                                                     {"Bool", ArgumentKind::bool_value},
                                                     {"Object", ArgumentKind::object_value},
                                                     {"Asset", ArgumentKind::asset_value}});
        TypeBuilder<MethodBinding> type(register_type<MethodBinding>("MethodBinding"));
        type.field("target", &MethodBinding::target)
            .field("component", &MethodBinding::component)
            .field("method", &MethodBinding::method)
            .field("argument", &MethodBinding::argument)
            .field("int_value", &MethodBinding::int_value)
            .field("float_value", &MethodBinding::float_value)
            .field("text_value", &MethodBinding::text_value)
            .field("bool_value", &MethodBinding::bool_value)
            .field("object_value", &MethodBinding::object_value)
            .field("asset_path", &MethodBinding::asset_path);
        return true;
    }();
    (void)registered;
}

namespace {
// Registers the record at program start even if no type with binding fields asks for it.
const bool binding_registered = (register_method_binding(), true);
}  // namespace

}  // namespace platform::ui
