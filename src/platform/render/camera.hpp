// Cameras are components: each enabled camera on an active object draws the scene, in order of
// depth (lowest first). The main camera is the first enabled camera tagged "MainCamera".
#pragma once

#include "platform/math/matrix.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform {
class Engine;
}

namespace platform::render {

enum class ClearFlags { solid_color, depth_only, nothing };

// A half-line from a point, along a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 point_at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    Color clear_color{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clear_flags = ClearFlags::solid_color;
    float depth = -1.0f;

    // The enabled camera tagged "MainCamera" on an active object; null when there is none.
    static Camera* main(Engine& engine);

    // Size in pixels of what the camera draws into: the renderer sets it every frame it draws;
    // 1920 × 1080 until then.
    Vec2 pixel_size() const { return pixel_size_; }
    void set_pixel_size(Vec2 size);
    float aspect() const { return pixel_size_.x / pixel_size_.y; }

    Mat4 world_to_camera() const;
    Mat4 projection() const;
    Mat4 view_projection() const { return projection() * world_to_camera(); }

    // Pixels from the bottom left of the view; z is the distance in front of the camera in world
    // units (negative behind it).
    Vec3 world_to_screen_point(Vec3 world) const;
    // The ray from the camera through a pixel (bottom-left origin).
    Ray screen_point_to_ray(Vec2 pixel) const;
    // Viewport space: 0 … 1 across the view, bottom left at (0, 0).
    Vec3 world_to_viewport_point(Vec3 world) const;

private:
    Vec2 pixel_size_{1920, 1080};
};

}  // namespace platform::render
