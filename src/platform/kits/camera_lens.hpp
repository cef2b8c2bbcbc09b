// The projection of a camera object, for kits that place things on screen before the renderer
// owns cameras: a perspective lens on the object's transform, looking along its +z, with the
// aspect of the screen.
#pragma once

#include "platform/math/vector.hpp"

namespace platform {
class Transform;
}

namespace platform::kits {

struct CameraLens {
    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;
};

// A world point in the camera's own space (x right, y up, z the distance ahead).
Vec3 world_to_view(const Transform& camera, Vec3 world);
// Screen pixels (origin bottom left) of a point in front of the camera; z is its distance ahead.
// Points behind the camera (z ≤ 0) come back mirrored, as projections do.
Vec3 world_to_screen(const Transform& camera, const CameraLens& lens, Vec3 world);
// The on-screen offset from the screen's centre, in pixels, of a view-space point seen at
// distance |z|: points behind the camera keep their side instead of mirroring.
Vec2 view_to_screen_offset(const CameraLens& lens, Vec3 view);

// Registers the lens as a record once (types with a lens field call it before describing).
void register_camera_lens();

}  // namespace platform::kits
