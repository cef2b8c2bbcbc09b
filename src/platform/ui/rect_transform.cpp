/*
 * Computes where UI elements lie on screen. `placement_of` climbs the parents until it meets a
 * root canvas or runs out of parents, then applies each RectTransform on the way back down.
 * Nothing is cached here: every query on RectTransform walks the chain again and so sees the
 * current anchors, scales and screen size.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/screen.hpp"

namespace platform::ui {

Vec2 RectPlacement::to_local(Vec2 screen) const {
    // A zero scale folds the element to a point; every screen point maps onto its pivot.
    const Vec2 d = screen - origin;
    return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

// A negative scale swaps the corners on screen, so min and max are sorted again for each axis.
Rect RectPlacement::screen_rect() const {
    const Vec2 a = to_screen(rect.min), b = to_screen(rect.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

namespace {

RectPlacement screen_placement() { return {{{0, 0}, Screen::size()}, {0, 0}, {1, 1}}; }

RectPlacement canvas_placement(const Canvas& canvas) {
    const float s = canvas.scale();
    return {{{0, 0}, canvas.size()}, {0, 0}, {s, s}};
}

// In a 1920×1080 parent with its origin at 0 and scale 1, anchors and pivot at 0.5, an offset of
// (10, 0) and a size delta of 100 give a pivot at (970, 540) and a rectangle from -50 to 50. With
// anchors 0 to 1 the span is the whole parent, so a size delta of -20 gives 1900×1060.
RectPlacement place_in(const RectPlacement& parent, const RectTransform& rt) {
    const Vec2 parent_size = parent.rect.size();
    const Vec2 anchors_from = parent.rect.min + scale(rt.anchor_min, parent_size);
    const Vec2 anchors_to = parent.rect.min + scale(rt.anchor_max, parent_size);
    const Vec2 span = anchors_to - anchors_from;
    const Vec2 size = span + rt.size_delta;
    const Vec2 pivot_in_parent = anchors_from + scale(span, rt.pivot) + rt.anchored_position;
    const Vec3 local_scale = rt.game_object().transform().local_scale();
    RectPlacement out;
    out.rect.min = -scale(rt.pivot, size);
    out.rect.max = out.rect.min + size;
    out.origin = parent.to_screen(pivot_in_parent);
    out.scale = scale(parent.scale, {local_scale.x, local_scale.y});
    return out;
}

RectPlacement parent_placement(const GameObject& object) {
    return object.parent() ? placement_of(*object.parent()) : screen_placement();
}

}  // namespace

RectPlacement placement_of(const GameObject& object) {
    // Only a root canvas ends the climb; a nested one is laid out like any other object.
    if (const Canvas* canvas = object.get_component<Canvas>(); canvas && canvas->is_root())
        return canvas_placement(*canvas);
    RectPlacement parent = parent_placement(object);
    if (const RectTransform* rt = object.get_component<RectTransform>()) return place_in(parent, *rt);
    return parent;
}

RectPlacement RectTransform::placement() const { return placement_of(game_object()); }
Rect RectTransform::rect() const { return placement().rect; }
Rect RectTransform::world_rect() const { return placement().screen_rect(); }
Vec2 RectTransform::screen_to_local(Vec2 screen) const { return placement().to_local(screen); }
bool RectTransform::contains_screen_point(Vec2 screen) const { return world_rect().contains(screen); }

void RectTransform::set_screen_position(Vec2 screen) {
    const RectPlacement parent = parent_placement(game_object());
    const RectPlacement own = placement();
    // Both points are converted to the parent's units before subtracting: at a parent scale of 2,
    // moving from 100 to 140 pixels adds 20. On an axis where the parent's scale is zero both
    // convert to 0 and the position stays.
    anchored_position += parent.to_local(screen) - parent.to_local(own.origin);
}

// Defined here so that any code using the type links this file, and its registration with it.
RectTransform::~RectTransform() = default;

}  // namespace platform::ui

using platform::ui::RectTransform;
AXESTORM_REGISTER_TYPE_NAMED(RectTransform, "RectTransform") {
    type.field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchored_position", &RectTransform::anchored_position)
        .field("size_delta", &RectTransform::size_delta);
}
