// Shared by the tracked-vehicle kit tests: a probe that writes down the vehicle messages it
// receives, scripted driving axes, and a check for logged lines.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/kits/axis_provider.hpp"
#include "platform/kits/tracked_vehicle_drive.hpp"
#include "platform/runtime/component.hpp"
#include "platform/services/log.hpp"

namespace vehicle_test {

class VehicleProbe : public platform::Component {
public:
    std::vector<std::string> got;
    platform::kits::TrackedVehicleDrive* drive = nullptr;
    int id = -1;
    int current_id = -1;

    void Get_Wheel_Control(platform::kits::TrackedVehicleDrive* d) {
        drive = d;
        got.push_back("Get_Wheel_Control");
    }
    void Get_ID(int v) {
        id = v;
        got.push_back("Get_ID " + std::to_string(v));
    }
    void Get_Current_ID(int v) {
        current_id = v;
        got.push_back("Get_Current_ID " + std::to_string(v));
    }
    void GunCam_On() { got.push_back("GunCam_On"); }
    void GunCam_Off() { got.push_back("GunCam_Off"); }
};

// Axis values the kit reads, set by the test; every other axis reads 0.
struct ScriptedAxes {
    std::map<std::string, float, std::less<>> values;
    ScriptedAxes() {
        platform::kits::AxisProvider::set([this](std::string_view axis) {
            auto it = values.find(axis);
            return it != values.end() ? it->second : 0.0f;
        });
    }
    ~ScriptedAxes() { platform::kits::AxisProvider::reset(); }
};

inline bool logged(platform::log::Level level, std::string_view text) {
    for (const auto& entry : platform::log::recent())
        if (entry.level == level && entry.text == text) return true;
    return false;
}

}  // namespace vehicle_test
