#include "platform/render/shadow_footprint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/helpers.hpp"

namespace platform::render::detail {

namespace {

constexpr PlaneRect whole_plane{-plane_half_extent, -plane_half_extent, plane_half_extent, plane_half_extent};
// Past this share of the plane, or this many separate rectangles, the plane is simply drawn
// taking shadows everywhere: the rest would save little. (Parts hidden behind what casts them,
// such as the ground beneath a house, cost nothing: the house's pixels are drawn first.)
constexpr float whole_plane_share = 0.9f;
constexpr std::size_t most_rects = 64;
// Light grazing the plane stretches a shadow without bound; from here on it reaches past any plane.
constexpr float least_cosine = 0.02f;

float area(const PlaneRect& r) { return (r.max_x - r.min_x) * (r.max_z - r.min_z); }

bool overlap(const PlaneRect& a, const PlaneRect& b) {
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_z <= b.max_z && b.min_z <= a.max_z;
}

}  // namespace

PlaneRect merged(const PlaneRect& a, const PlaneRect& b) {
    return {std::min(a.min_x, b.min_x), std::min(a.min_z, b.min_z), std::max(a.max_x, b.max_x),
            std::max(a.max_z, b.max_z)};
}

// Merges rectangles where one around both is no bigger than the two apart: the parts of one
// caster, or of a crowd standing together. Scattered shadows (debris flung about) stay apart,
// as one rectangle around them would cover far more ground than they do. A merged rectangle can
// reach new ones, so it goes round again (a frame has a few dozen casters at most).
void merge_overlapping(std::vector<PlaneRect>& rects) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                const PlaneRect both = merged(rects[i], rects[j]);
                if (overlap(rects[i], rects[j]) && area(both) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = both;
                    rects[j] = rects.back();
                    rects.pop_back();
                    changed = true;
                } else {
                    ++j;
                }
            }
    }
}

bool covers_whole_plane(const PlaneRect& rect) {
    return rect.min_x <= whole_plane.min_x && rect.min_z <= whole_plane.min_z && rect.max_x >= whole_plane.max_x &&
           rect.max_z >= whole_plane.max_z;
}

CasterBox caster_box(const Mat4& model, Vec3 local_min, Vec3 local_max, const void* owner) {
    CasterBox box;
    box.owner = owner;
    for (int i = 0; i < 8; ++i)
        box.corners[std::size_t(i)] = model.transform_point(
            {i & 1 ? local_max.x : local_min.x, i & 2 ? local_max.y : local_min.y, i & 4 ? local_max.z : local_min.z});
    return box;
}

std::vector<PlaneRect> shadow_footprints(const Mat4& plane, Vec3 light_direction, std::span<const CasterBox> casters,
                                         float margin, const void* receiver) {
    std::vector<PlaneRect> rects;
    const Vec3 side{plane.m[0], plane.m[1], plane.m[2]}, up{plane.m[4], plane.m[5], plane.m[6]},
        depth{plane.m[8], plane.m[9], plane.m[10]};
    // A plane squashed flat in any direction has no inverse to map shadows back into it.
    if (is_zero(side) || is_zero(up) || is_zero(depth) || is_zero(light_direction)) return {whole_plane};
    const Vec3 origin{plane.m[12], plane.m[13], plane.m[14]};
    const Vec3 face = normalized(up);
    const Vec3 light = normalized(light_direction);
    const float cosine = -dot(light, face);
    if (!(cosine > 0)) return rects;  // the face gets no direct light to shadow
    if (cosine < least_cosine) return {whole_plane};
    const Mat4 to_local = inverse(plane);
    // The soft edge, measured across the light, lies stretched along the plane by up to 1 / cosine.
    const float reach = margin / cosine;
    const float reach_x = reach / length(side), reach_z = reach / length(depth);
    for (const CasterBox& caster : casters) {
        if (caster.owner && caster.owner == receiver) continue;
        constexpr float inf = std::numeric_limits<float>::infinity();
        PlaneRect r{inf, inf, -inf, -inf};
        bool above = false;
        // A box's shadow lies within the outline of its corners slid along the light onto the plane.
        for (const Vec3& corner : caster.corners) {
            const float height = dot(corner - origin, face);
            above = above || height > -margin;
            const Vec3 local = to_local.transform_point(corner + light * (height / cosine));
            r = merged(r, {local.x, local.z, local.x, local.z});
        }
        if (!above) continue;  // wholly behind the plane
        r.min_x = std::max(r.min_x - reach_x, -plane_half_extent);
        r.min_z = std::max(r.min_z - reach_z, -plane_half_extent);
        r.max_x = std::min(r.max_x + reach_x, plane_half_extent);
        r.max_z = std::min(r.max_z + reach_z, plane_half_extent);
        if (r.min_x < r.max_x && r.min_z < r.max_z) rects.push_back(r);
    }
    merge_overlapping(rects);
    float covered = 0;
    for (const PlaneRect& r : rects) covered += area(r);
    if (rects.size() > most_rects || covered > whole_plane_share * area(whole_plane)) return {whole_plane};
    return rects;
}

Mat4 plane_part(const Mat4& plane, const PlaneRect& rect) {
    const float sx = (rect.max_x - rect.min_x) / (2 * plane_half_extent);
    const float sz = (rect.max_z - rect.min_z) / (2 * plane_half_extent);
    Mat4 part;  // local: scaled down, then moved to the rectangle's centre
    part.at(0, 0) = sx;
    part.at(2, 2) = sz;
    part.at(0, 3) = (rect.min_x + rect.max_x) * 0.5f;
    part.at(2, 3) = (rect.min_z + rect.max_z) * 0.5f;
    return plane * part;
}

}  // namespace platform::render::detail
