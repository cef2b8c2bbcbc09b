/*
 * Hands the camera rig a function that answers axis queries by name, so the touch panel can stand
 * in for the mouse without the rig knowing. The panel is read afresh on each query.
 */
#include "game/player/MobileLookInputFeeder.hpp"

#include "platform/kits/axis_provider.hpp"
#include "platform/runtime/reflect.hpp"

void MobileLookInputFeeder::start() {
    // Tied to this component, so the rig falls back to the engine's axes once it is gone.
    platform::kits::AxisProvider::set_for(*this, [this](std::string_view axis) { return GetInputAxis(axis); });
}

float MobileLookInputFeeder::GetInputAxis(std::string_view axisName) {
    _lookInput = _touchInput->PlayerJoystickOutputVector();
    // The sensitivity is a divisor, so a larger one turns the camera less: 0.6 at 3 gives 0.2.
    if (axisName == _touchXMapTo) return _lookInput.x / _touchSpeedSensitivityX;
    if (axisName == _touchYMapTo) return _lookInput.y / _touchSpeedSensitivityY;
    return platform::kits::AxisProvider::engine_axis(axisName);
}

AXESTORM_REGISTER_COMPONENT(MobileLookInputFeeder) {
    type.field("_touchInput", &MobileLookInputFeeder::_touchInput)
        .field("_touchSpeedSensitivityX", &MobileLookInputFeeder::_touchSpeedSensitivityX)
        .field("_touchSpeedSensitivityY", &MobileLookInputFeeder::_touchSpeedSensitivityY);
}
