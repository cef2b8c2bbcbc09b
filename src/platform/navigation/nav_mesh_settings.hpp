// Build settings of a scene's navigation mesh. A scene carries at most one; without it the
// defaults below apply.
#pragma once

#include "platform/runtime/component.hpp"

namespace platform::navigation {

struct NavBuildSettings {
    float agent_radius = 0.5f;   // the mesh keeps this far from walls and obstacles
    float agent_height = 2.0f;   // clearance needed under overhangs
    float max_climb = 0.4f;      // step height an agent walks up
    float max_slope = 45.0f;     // degrees
    float cell_size = 0.15f;     // horizontal sampling; smaller is finer and slower to build
    float cell_height = 0.1f;    // vertical sampling
};

class NavMeshSettings : public Component {
public:
    ~NavMeshSettings() override;
    void awake() override;

    NavBuildSettings values() const {
        return {agent_radius, agent_height, max_climb, max_slope, cell_size, cell_height};
    }

    float agent_radius = NavBuildSettings{}.agent_radius;
    float agent_height = NavBuildSettings{}.agent_height;
    float max_climb = NavBuildSettings{}.max_climb;
    float max_slope = NavBuildSettings{}.max_slope;
    float cell_size = NavBuildSettings{}.cell_size;
    float cell_height = NavBuildSettings{}.cell_height;
};

}  // namespace platform::navigation
