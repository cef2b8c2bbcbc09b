/*
 * Turns world points into pixels and pixels into world rays for one camera. A point goes through
 * world_to_camera(), then projection(), then the divide by w into 0 … 1 viewport units, which
 * pixel_size_ scales to pixels; screen_point_to_ray() runs the other way. Both directions share
 * the field of view clamp and the aspect from pixel_size_, so a change to one must be made in the
 * other.
 */
#include "platform/render/camera.hpp"

#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::render {

Camera* Camera::main(Engine& engine) {
    for (GameObject* object : engine.find_objects_with_tag("MainCamera"))
        for (Camera* camera : object->get_components<Camera>())
            if (camera->is_active_and_enabled()) return camera;
    return nullptr;
}

void Camera::set_pixel_size(Vec2 size) {
    // A size below one pixel either way is ignored and the last good one stays, so aspect() has no
    // zero to divide by.
    if (size.x >= 1 && size.y >= 1) pixel_size_ = size;
}

Mat4 Camera::world_to_camera() const {
    // The camera's own frame without its scale: a scaled camera object still sees the same way.
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projection() const {
    // Keeps the depth range from collapsing: near 0 and far 0 become 0.001 and 0.002.
    const float near = std::max(near_clip_plane, 0.001f);
    const float far = std::max(far_clip_plane, near + 0.001f);
    return Mat4::perspective(clamp(field_of_view, 1.0f, 179.0f), aspect(), near, far);
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    const Vec3 view = world_to_camera().transform_point(world);
    const Vec4 clip = projection() * Vec4{view.x, view.y, view.z, 1.0f};
    // The divisions below need a w other than 0.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    const Vec3 v = world_to_viewport_point(world);
    return {v.x * pixel_size_.x, v.y * pixel_size_.y, v.z};
}

Ray Camera::screen_point_to_ray(Vec2 pixel) const {
    const float ndc_x = pixel.x / pixel_size_.x * 2 - 1;
    const float ndc_y = pixel.y / pixel_size_.y * 2 - 1;
    const float tan_half = std::tan(clamp(field_of_view, 1.0f, 179.0f) * deg2rad * 0.5f);
    // At 1920 × 1080 and 60 degrees, pixel (1920, 540) is ndc (1, 0), giving a direction of about
    // (1.03, 0, 1) before normalising.
    const Vec3 view_direction{ndc_x * tan_half * aspect(), ndc_y * tan_half, 1.0f};
    const Transform& t = transform();
    return {t.position(), normalized(t.rotation() * view_direction)};
}

namespace {
const bool clear_flags_enum = [] {
    register_enum<ClearFlags>("CameraClearFlags", {{"SolidColor", ClearFlags::solid_color},
                                                   {"DepthOnly", ClearFlags::depth_only},
                                                   {"Nothing", ClearFlags::nothing}});
    return true;
}();
}  // namespace

}  // namespace platform::render

using platform::render::Camera;
AXESTORM_REGISTER_TYPE_NAMED(Camera, "Camera") {
    type.field("field_of_view", &Camera::field_of_view)
        .field("near_clip_plane", &Camera::near_clip_plane)
        .field("far_clip_plane", &Camera::far_clip_plane)
        .field("clear_color", &Camera::clear_color)
        .field("clear_flags", &Camera::clear_flags)
        .field("depth", &Camera::depth);
}
