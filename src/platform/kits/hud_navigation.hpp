// On-screen navigation markers. HudNavigation knows the player and the camera that views the
// player; every frame it works out, for each active HudNavigationElement, where its marker goes
// on screen: over the marked object while it is in view, otherwise at the screen edge in the
// object's direction (also when it is behind the camera). An element may name a marker object
// (an image) that is moved there and shown or hidden with it; drawing is the renderer's.
#pragma once

#include <cstdint>

#include "platform/kits/camera_lens.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class HudNavigationElement;

class HudNavigation : public Component {
public:
    ~HudNavigation() override;
    Ref<GameObject> player_transform;  // the player's object
    Ref<GameObject> player_camera;     // the camera object that views the player
    CameraLens camera_lens;            // used unless that object has a rendering camera
    float edge_padding = 50;  // pixels kept between an edge marker and the screen edge

    void set_player_transform(Transform* player);
    void set_player_camera(GameObject* camera);

    // Places every active element now (also done after every frame's steps).
    void refresh();
    void update_element(HudNavigationElement& element) const;

    void late_update() override;
};

class HudNavigationElement : public Component {
public:
    ~HudNavigationElement() override;
    Ref<GameObject> marker;  // optional; moved (if it has a RectTransform) and shown with the marker
    Vec3 world_offset{0, 0, 0};  // the marked point, from the object's origin
    bool show_off_screen = true;  // pin to the screen edge when out of view

    Vec2 screen_position() const { return screen_position_; }  // pixels, origin bottom left
    bool is_visible() const { return visible_; }
    bool is_on_screen() const { return on_screen_; }
    // Direction from the screen centre towards the object, degrees (0 = right, 90 = up).
    float edge_angle() const { return edge_angle_; }
    float distance_to_player() const { return distance_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class HudNavigation;
    void show(bool visible);
    void leave_placed();

    std::int32_t placed_index_ = -1;  // in the elements to place, while enabled on an active object

    Vec2 screen_position_;
    bool visible_ = false;
    bool on_screen_ = false;
    float edge_angle_ = 0;
    float distance_ = 0;
};

}  // namespace platform::kits
