// Lets the swipe area orbit the free-look camera: installed as the camera rig's axis provider,
// it serves "Mouse X" and "Mouse Y" from the swipe direction, divided by their sensitivities, and
// every other axis from the engine's own named axes.
#pragma once

#include <string>
#include <string_view>

#include "game/player/UITouchPanel.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

class MobileLookInputFeeder : public platform::Component {
public:
    platform::Ref<UITouchPanel> _touchInput;
    float _touchSpeedSensitivityX = 3.0f;
    float _touchSpeedSensitivityY = 3.0f;

    void start() override;
    float GetInputAxis(std::string_view axisName);

    platform::Vec2 look_input() const { return _lookInput; }

private:
    platform::Vec2 _lookInput;
    std::string _touchXMapTo = "Mouse X";
    std::string _touchYMapTo = "Mouse Y";
};
