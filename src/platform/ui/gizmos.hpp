// Scene-editor drawing for components that mark places in a level (trigger points, spawn spots).
// The running game has no scene editor, so these calls draw nothing; they exist so that such
// components keep their drawing code in one place and it compiles and runs harmlessly.
#pragma once

#include "platform/math/vector.hpp"

namespace platform::ui {

// Implemented by components that draw editor markers.
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void on_draw_gizmos() = 0;
};

namespace gizmos {
inline void set_color(Color /*color*/) {}
inline void draw_sphere(Vec3 /*center*/, float /*radius*/) {}
inline void draw_wire_sphere(Vec3 /*center*/, float /*radius*/) {}
inline void draw_line(Vec3 /*from*/, Vec3 /*to*/) {}
}  // namespace gizmos

}  // namespace platform::ui
