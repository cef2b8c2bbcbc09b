/*
 * Exposes the build settings to reflection by field name and makes the navigation system exist as
 * soon as a settings component wakes. The values are read later, when the mesh is built.
 */
#include "platform/navigation/nav_mesh_settings.hpp"

#include "platform/navigation/navigation_world.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::navigation {

NavMeshSettings::~NavMeshSettings() = default;

// Fetched only for the side effect of having the system in place.
void NavMeshSettings::awake() { engine().system<NavigationWorld>(); }

}  // namespace platform::navigation

using platform::navigation::NavMeshSettings;
AXESTORM_REGISTER_TYPE_NAMED(NavMeshSettings, "NavMeshSettings") {
    type.field("agent_radius", &NavMeshSettings::agent_radius)
        .field("agent_height", &NavMeshSettings::agent_height)
        .field("max_climb", &NavMeshSettings::max_climb)
        .field("max_slope", &NavMeshSettings::max_slope)
        .field("cell_size", &NavMeshSettings::cell_size)
        .field("cell_height", &NavMeshSettings::cell_height);
}
