/*
 * Projects points to screen pixels: into camera space, divided by depth, then scaled by the lens
 * and screen size. Both projections share that scale but treat the sign of depth differently.
 */
#include "platform/kits/camera_lens.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/ui/screen.hpp"

namespace platform::kits {

Vec3 world_to_view(const Transform& camera, Vec3 world) {
    return camera.rotation().inverse() * (world - camera.position());
}

namespace {
// Screen pixels per unit of (x / z, y / z).
Vec2 pixels_per_slope(const CameraLens& lens) {
    // The limits keep the tangent above zero and short of its blow-up at 180 degrees.
    const float fov = clamp(lens.field_of_view, 1.0f, 179.0f);
    const float t = std::tan(fov * deg2rad * 0.5f);
    const Vec2 half = ui::Screen::size() * 0.5f;
    // With 90 degrees `t` is 1, so a 1920x1080 screen of aspect 16/9 gives 540 pixels on both
    // axes.
    return {half.x / (t * ui::Screen::aspect()), half.y / t};
}
constexpr float min_depth = 1e-4f;
}  // namespace

Vec2 view_to_screen_offset(const CameraLens& lens, Vec3 view) {
    const float depth = std::max(std::abs(view.z), min_depth);
    return scale(pixels_per_slope(lens), {view.x / depth, view.y / depth});
}

Vec3 world_to_screen(const Transform& camera, const CameraLens& lens, Vec3 world) {
    const Vec3 view = world_to_view(camera, world);
    // Avoids dividing by zero while keeping the side of the camera the point is on.
    float depth = std::abs(view.z) < min_depth ? (view.z < 0 ? -min_depth : min_depth) : view.z;
    const Vec2 p = ui::Screen::size() * 0.5f + scale(pixels_per_slope(lens), {view.x / depth, view.y / depth});
    return {p.x, p.y, view.z};
}

void register_camera_lens() {
    // The local static registers once, even when another file's static initialiser calls first.
    static const bool registered = [] {
        TypeBuilder<CameraLens> type(register_type<CameraLens>("CameraLens"));
        type.field("field_of_view", &CameraLens::field_of_view)
            .field("near_clip", &CameraLens::near_clip)
            .field("far_clip", &CameraLens::far_clip);
        return true;
    }();
    (void)registered;
}

namespace {
const bool lens_registered = (register_camera_lens(), true);
}

}  // namespace platform::kits
