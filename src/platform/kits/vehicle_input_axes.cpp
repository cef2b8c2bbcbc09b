/*
 * Sets up a vehicle scene's controls in two layers. Named axes are defined once in on_enable and
 * then read straight from the input system; the two virtual axes need update to write them each
 * frame from the standard axes and the stored stick_. on_disable undoes both layers and clears the
 * stick.
 */
#include "platform/kits/vehicle_input_axes.hpp"

#include <cmath>

#include "platform/input/axes.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::kits {

namespace {

// Builds an entry for a source that reports movement or deflection rather than a key. Gravity 0
// and snap off leave out the easing back and the jump through zero that keys use.
input::AxisEntry moved(const char* name, input::AxisInput from, float sensitivity) {
    input::AxisEntry e;
    e.name = name;
    e.input = from;
    e.sensitivity = sensitivity;
    e.gravity = 0;
    e.snap = false;
    return e;
}

// Fills only the positive side, so the axis has no negative button. An empty alt leaves the second
// binding unset.
input::AxisEntry held(const char* name, const char* button, const char* alt) {
    input::AxisEntry e;
    e.name = name;
    e.positive = button;
    e.alt_positive = alt;
    e.gravity = e.sensitivity = 1000;  // a button: all or nothing within a frame
    return e;
}

// The larger magnitude wins with its sign kept: 0.3 and -0.8 give -0.8. A tie goes to a, and a
// non-finite value counts as 0, so a bad stick value cannot displace a good key value.
float further_from_zero(float a, float b) {
    if (!std::isfinite(a)) a = 0;
    if (!std::isfinite(b)) b = 0;
    return std::fabs(b) > std::fabs(a) ? b : a;
}

// The named axes this component defines, taken away whole before they are defined again and
// when it switches off.
void remove_own_axes(input::NamedAxes& axes) {
    for (const char* name : {VehicleInputAxes::look_x, VehicleInputAxes::look_y, VehicleInputAxes::gun_sight,
                             VehicleInputAxes::switch_vehicle})
        axes.remove(name);
}

}  // namespace

void VehicleInputAxes::on_enable() {
    input::NamedAxes& axes = input::InputSystem::of(engine()).axes();
    remove_own_axes(axes);
    // Defining a name twice gives one axis two sources, here the mouse and the right stick, each
    // with its own sensitivity.
    axes.define(moved(look_x, input::AxisInput::mouse_x, 0.1f));
    axes.define(moved(look_x, input::AxisInput::right_stick_x, 1));
    axes.define(moved(look_y, input::AxisInput::mouse_y, 0.1f));
    axes.define(moved(look_y, input::AxisInput::right_stick_y, 1));
    axes.define(held(gun_sight, "mouse right", "g"));
    axes.define(held(gun_sight, "gamepad lefttrigger", ""));
    axes.define(held(switch_vehicle, "tab", "gamepad buttonnorth"));
    input::VirtualInput::register_axis(engine(), drive);
    input::VirtualInput::register_axis(engine(), turn);
}

void VehicleInputAxes::update() {
    const input::InputSystem& in = input::InputSystem::of(engine());
    input::VirtualInput::set_axis(engine(), drive, further_from_zero(in.get_axis("Vertical"), stick_.y));
    input::VirtualInput::set_axis(engine(), turn, further_from_zero(in.get_axis("Horizontal"), stick_.x));
}

void VehicleInputAxes::on_disable() {
    // The stick keeps its last value until set_drive is called, so without this the vehicle could
    // drive off when the component is enabled again.
    stick_ = {};
    remove_own_axes(input::InputSystem::of(engine()).axes());
    input::VirtualInput::unregister_axis(engine(), drive);
    input::VirtualInput::unregister_axis(engine(), turn);
}

// Defined here so that any code using the type links this file, and its registration with it.
VehicleInputAxes::~VehicleInputAxes() = default;

}  // namespace platform::kits

using platform::kits::VehicleInputAxes;
AXESTORM_REGISTER_TYPE_NAMED(VehicleInputAxes, "VehicleInputAxes") {
    type.method("SetDrive", &VehicleInputAxes::set_drive);
}
