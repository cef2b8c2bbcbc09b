/*
 * Gathers marker shapes through file-level state: `collect` points `recording` at its own frame,
 * runs the drawers, whose draw calls append shapes in the current colour, and clears the pointer
 * before handing the frame back.
 */
#include "platform/ui/gizmos.hpp"

#include <exception>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/services/log.hpp"

namespace platform::ui::gizmos {

namespace {
// The collection in progress, if any; drawing outside one is ignored.
GizmoFrame* recording = nullptr;
Color current_color;
}  // namespace

void set_color(Color color) { current_color = color; }

void draw_sphere(Vec3 center, float radius) {
    if (recording) recording->spheres.push_back({center, radius, current_color, true});
}

void draw_wire_sphere(Vec3 center, float radius) {
    if (recording) recording->spheres.push_back({center, radius, current_color, false});
}

void draw_line(Vec3 from, Vec3 to) {
    if (recording) recording->lines.push_back({from, to, current_color});
}

GizmoFrame collect(Engine& engine) {
    GizmoFrame frame;
    recording = &frame;
    for (GizmoDrawer* drawer : engine.find_objects_of_type<GizmoDrawer>()) {
        // A drawer that is no Component gives null here; it has no enabled state to check, so it
        // still runs, and its error line shows "?" for the path.
        auto* component = dynamic_cast<Component*>(drawer);
        if (component && !component->enabled()) continue;
        // Reset for each drawer, so a colour set by one does not carry over to the next.
        current_color = Color{};
        try {
            drawer->on_draw_gizmos();
        } catch (const std::exception& e) {
            log::error("Drawing the markers of '{}': {}", component ? component->game_object().path() : "?", e.what());
        }
    }
    recording = nullptr;
    return frame;
}

}  // namespace platform::ui::gizmos
