// The drive of a tracked vehicle (a tank): reads the driving axes and turns them into a drive rate
// for each track. The driven wheels move the tank: they are rigid bodies hinged to the hull, their
// wheel components turn them with `wheel_torque` towards the rim speed rate × `max_speed`, and
// their friction on the ground pushes the tank along. The drive itself never pushes the hull
// forward and nothing sets its position: physics moves it.
//
// Its one push is a grip aid: while there is ground within `ground_reach` below the hull's origin
// (anything but vehicles, layers 9 and 11), it takes away `side_grip` of the hull's sideways
// sliding each physics step, as the long contact of a real track would; round wheels alone let a
// skid-steering tank drift out of its turns. A tank in the air gets no aid.
//
// The rates lie in −1…1. The right rate is the right track's (positive: forward); the left rate is
// mirrored (negative: forward), because the left wheels are mounted facing the other way, so the
// same torque sign about each wheel's own axle turns both sides the same way along the ground.
//
// At its start the drive puts the hull on layer 11 and each of `drive_wheels` on layer 9, then
// sends "Get_Wheel_Control" with itself down its hierarchy, so wheel components can read the
// rates, the maximum speed and the wheel torque. A vehicle with an ID ("Get_ID") drives only while
// it is the selected one ("Get_Current_ID"); one without an ID always drives.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace platform::physics {
class Rigidbody;
}

namespace platform::kits {

class TrackedVehicleDrive : public Component {
public:
    static constexpr int hull_layer = 11;
    static constexpr int wheel_layer = 9;

    ~TrackedVehicleDrive() override;

    std::string forward_axis = "Vertical";  // −1 back … 1 forward
    std::string turn_axis = "Horizontal";   // −1 left … 1 right
    float max_speed = 7;      // units per second a track's rim reaches at full rate
    float wheel_torque = 600;  // per driven wheel, newton metres
    float side_grip = 0.5f;    // share of sideways sliding the grip aid stops each physics step
    float ground_reach = 1.5f;
    std::vector<Ref<GameObject>> drive_wheels;
    // The drive rates of this frame, −1 … 1, worked out from the axes: the right track's own
    // (positive forward) and the left one's mirrored, as the wheels on the left turn the other way.
    // Registered, so wheel components read them as they read any drive controller's fields.
    float left_rate = 0;
    float right_rate = 0;

    bool selected() const { return !has_id_ || id_ == current_id_; }
    bool grounded() const { return grounded_; }  // as of the last physics step

    // Rates from a forward and a turn value (each clamped to −1…1): each track forward + or − turn.
    static void rates_for(float forward, float turn, float& left_rate, float& right_rate);

    void start() override;
    void update() override;
    void fixed_update() override;
    void on_disable() override;

    void get_id(int id);
    void get_current_id(int id);

private:
    physics::Rigidbody* body_ = nullptr;
    bool has_id_ = false;
    int id_ = 0;
    int current_id_ = 0;
    bool grounded_ = false;
};

}  // namespace platform::kits
