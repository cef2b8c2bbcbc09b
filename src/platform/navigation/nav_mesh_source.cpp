/*
 * Ties a source's life cycle to the navigation system: waking brings the system into being, and
 * switching on or off marks its mesh stale. Marking builds nothing itself; the next on_animate
 * does one rebuild for however many changes.
 */
#include "platform/navigation/nav_mesh_source.hpp"

#include "platform/navigation/navigation_world.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::navigation {

NavMeshSource::~NavMeshSource() = default;

// The world must exist before the scene's loaded notice, so that it builds the mesh then.
void NavMeshSource::awake() { engine().system<NavigationWorld>(); }
void NavMeshSource::on_enable() { engine().system<NavigationWorld>().mark_stale(); }
// Uses find_system so that switching off does not create a world just to mark it.
void NavMeshSource::on_disable() {
    if (auto* world = engine().find_system<NavigationWorld>()) world->mark_stale();
}

namespace {
// The constant exists only to run the registrations during static initialisation.
const bool source_enums = [] {
    register_enum<NavShape>("NavShape", {{"Box", NavShape::box}, {"Plane", NavShape::plane}});
    register_enum<NavArea>("NavArea", {{"Walkable", NavArea::walkable}, {"NotWalkable", NavArea::not_walkable}});
    return true;
}();
}  // namespace

}  // namespace platform::navigation

using platform::navigation::NavMeshSource;
AXESTORM_REGISTER_TYPE_NAMED(NavMeshSource, "NavMeshSource") {
    type.field("shape", &NavMeshSource::shape)
        .field("size", &NavMeshSource::size)
        .field("center", &NavMeshSource::center)
        .field("area", &NavMeshSource::area);
}
