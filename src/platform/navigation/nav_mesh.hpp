// Scene-wide navigation mesh queries, for game code and tests. They go to the engine's
// NavigationWorld (created on first use).
#pragma once

#include <optional>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform {
class Engine;
}

namespace platform::navigation {

class NavMesh {
public:
    // Builds the mesh from the scene's sources now; the engine does this itself when a scene loads.
    static bool rebuild(Engine& engine);
    static bool exists(Engine& engine);
    static std::optional<Vec3> sample_position(Engine& engine, Vec3 point, float max_distance);
    static std::vector<Vec3> calculate_path(Engine& engine, Vec3 from, Vec3 to);
};

}  // namespace platform::navigation
