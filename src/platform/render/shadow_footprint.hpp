// Internal to the render module: where on a flat receiver the shadows of the frame's casters can
// fall. A shadow lookup is the dearest part of a lit pixel in the software rasteriser, and most
// of a level's ground lies in open sun, so a ground takes its lookups only inside these
// rectangles and is drawn plainly lit everywhere else.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/math/matrix.hpp"

namespace platform::render::detail {

// A caster's bounding box in the world (its mesh's box through its model matrix), and who it is,
// so a ground is never counted as shadowing itself.
struct CasterBox {
    std::array<Vec3, 8> corners;
    const void* owner = nullptr;
};
CasterBox caster_box(const Mat4& model, Vec3 local_min, Vec3 local_max, const void* owner);

// A rectangle in a plane mesh's own coordinates: x and z, the mesh spanning -5 … 5 on both.
struct PlaneRect {
    float min_x, min_z, max_x, max_z;
};
inline constexpr float plane_half_extent = 5.0f;

// Rectangles of `plane` (the model matrix of a plane mesh; its face is the local up) holding
// every point a caster other than `receiver` can shadow when the light travels along
// `light_direction`, widened by `margin` in the world for the soft shadow edge. Overlapping
// rectangles are merged. Empty when no shadow falls on the plane, or when the light is behind
// its face, which then takes no direct light at all; the whole plane as one rectangle when the
// shadows cover nearly all of it.
std::vector<PlaneRect> shadow_footprints(const Mat4& plane, Vec3 light_direction, std::span<const CasterBox> casters,
                                         float margin, const void* receiver);

bool covers_whole_plane(const PlaneRect& rect);

// The rectangle round both.
PlaneRect merged(const PlaneRect& a, const PlaneRect& b);
// Merges rectangles where one around both is no bigger than the two apart (see the .cpp).
void merge_overlapping(std::vector<PlaneRect>& rects);

// The model matrix of the part of `plane` inside `rect`.
Mat4 plane_part(const Mat4& plane, const PlaneRect& rect);

}  // namespace platform::render::detail
