// Marker drawing for components that mark places in a level (trigger points, spawn spots). The
// markers are a development aid: the renderer asks the drawers for them only in a development
// build, and outside that collection the drawing calls do nothing.
#pragma once

#include <vector>

#include "platform/math/vector.hpp"

namespace platform {
class Engine;
}

namespace platform::ui {

// Implemented by components that draw markers.
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void on_draw_gizmos() = 0;
};

struct GizmoSphere {
    Vec3 center;
    float radius = 0;
    Color color;
    bool solid = true;
};

struct GizmoLine {
    Vec3 from, to;
    Color color;
};

// What the drawers drew in one collection.
struct GizmoFrame {
    std::vector<GizmoSphere> spheres;
    std::vector<GizmoLine> lines;
};

namespace gizmos {
// The colour of the shapes drawn after it; each collection starts with white.
void set_color(Color color);
void draw_sphere(Vec3 center, float radius);
void draw_wire_sphere(Vec3 center, float radius);
void draw_line(Vec3 from, Vec3 to);

// Runs on_draw_gizmos of every enabled drawer on an active object and returns what they drew. A
// drawer that throws is logged with its object and skipped.
GizmoFrame collect(Engine& engine);
}  // namespace gizmos

}  // namespace platform::ui
