/*
 * Passes each virtual-axis call on to the InputSystem of an engine, which holds the values;
 * nothing is stored here. The overloads without an engine hand Engine::current() to those that
 * take one.
 */
#include "platform/input/virtual_input.hpp"

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"

namespace platform::input {

void VirtualInput::set_axis(Engine& engine, std::string_view name, float value) {
    InputSystem::of(engine).set_virtual_axis(name, value);
}
float VirtualInput::get_axis(Engine& engine, std::string_view name) { return InputSystem::of(engine).get_axis(name); }
void VirtualInput::register_axis(Engine& engine, std::string_view name) {
    InputSystem::of(engine).register_virtual_axis(name);
}
// Without an input system there is no axis to remove, so the call does nothing.
void VirtualInput::unregister_axis(Engine& engine, std::string_view name) {
    if (auto* input = engine.find_system<InputSystem>()) input->unregister_virtual_axis(name);
}
bool VirtualInput::axis_exists(Engine& engine, std::string_view name) {
    auto* input = engine.find_system<InputSystem>();
    return input && input->virtual_axis_active(name);
}

void VirtualInput::set_axis(std::string_view name, float value) { set_axis(Engine::current(), name, value); }
float VirtualInput::get_axis(std::string_view name) { return get_axis(Engine::current(), name); }
void VirtualInput::register_axis(std::string_view name) { register_axis(Engine::current(), name); }
// Does nothing when no engine is current, so a control can still call it after the engine has
// gone.
void VirtualInput::unregister_axis(std::string_view name) {
    if (Engine::has_current()) unregister_axis(Engine::current(), name);
}
// The first test guards the second: Engine::current() is only asked for when there is one.
bool VirtualInput::axis_exists(std::string_view name) {
    return Engine::has_current() && axis_exists(Engine::current(), name);
}

}  // namespace platform::input
