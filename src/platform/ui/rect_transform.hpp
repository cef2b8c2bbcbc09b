// Rectangle layout of UI elements. An element's rectangle is placed inside its parent's by
// anchors (fractions of the parent's rectangle), a pivot (fraction of its own), the pivot's
// offset from the anchors and the size beyond the anchors' span. It sits beside the object's
// transform; only the transform's scale (x, y) takes part, around the pivot.
//
// Objects in a canvas without a RectTransform fill their parent's rectangle, so plain grouping
// objects do not disturb the layout. Outside any canvas the parent rectangle is the screen.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform {
class GameObject;
}

namespace platform::ui {

struct Rect {
    Vec2 min, max;

    Vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an element lies on screen: screen = origin + scale × local, where local points are in
// canvas units measured from the element's pivot.
struct RectPlacement {
    Rect rect;                // the element's rectangle, relative to its pivot
    Vec2 origin;              // the pivot, in screen pixels
    Vec2 scale{1, 1};         // screen pixels per local unit
    Vec2 to_screen(Vec2 local) const { return origin + platform::scale(scale, local); }
    Vec2 to_local(Vec2 screen) const;
    Rect screen_rect() const;  // in screen pixels, min below and left of max
};

// The placement of any object, whether or not it has a RectTransform.
RectPlacement placement_of(const GameObject& object);

class RectTransform : public Component {
public:
    ~RectTransform() override;
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{0, 0};  // the pivot's offset from the anchors' reference point
    Vec2 size_delta{100, 100};     // size beyond the span of the anchors

    RectPlacement placement() const;
    // The rectangle in local canvas units, relative to the pivot.
    Rect rect() const;
    // The rectangle on screen, in pixels; what hit tests and drawing use.
    Rect world_rect() const;
    // A screen point (pixels, origin bottom left) in this rectangle's local space, relative to
    // its pivot, in canvas units.
    Vec2 screen_to_local(Vec2 screen) const;
    bool contains_screen_point(Vec2 screen) const;
    // Moves the element (through its anchored position) so that its pivot lands on a screen point.
    void set_screen_position(Vec2 screen);
};

}  // namespace platform::ui
