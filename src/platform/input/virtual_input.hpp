// Virtual axes: named float axes that on-screen controls (joysticks, look pads, buttons) or any
// other code feed, and that game code reads by name, for example "Camera_X" and "Camera_Y".
//
//   VirtualInput::set_axis("Camera_X", 0.5f);   // from an on-screen control; makes the axis active
//   float x = VirtualInput::get_axis("Camera_X");
//   VirtualInput::unregister_axis("Camera_X");  // when the control is disabled or destroyed
//
// While a virtual axis is active, the engine's named axis of the same name
// (InputSystem::get_axis) reads it as well; when none is active, get_axis falls back to the named
// axis (keys, mouse, sticks). Values take effect immediately and hold until set again; a scene
// unload clears every virtual axis. The functions without an engine work on the current engine
// (Engine::current()); main thread only.
#pragma once

#include <string_view>

namespace platform {
class Engine;
}

namespace platform::input {

class VirtualInput {
public:
    static void set_axis(std::string_view name, float value);
    static float get_axis(std::string_view name);
    static void register_axis(std::string_view name);  // active, at 0
    static void unregister_axis(std::string_view name);
    static bool axis_exists(std::string_view name);

    static void set_axis(Engine& engine, std::string_view name, float value);
    static float get_axis(Engine& engine, std::string_view name);
    static void register_axis(Engine& engine, std::string_view name);
    static void unregister_axis(Engine& engine, std::string_view name);
    static bool axis_exists(Engine& engine, std::string_view name);
};

}  // namespace platform::input
