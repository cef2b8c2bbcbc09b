#include "platform/kits/hud_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/helpers.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace platform::kits {

void HudNavigation::set_player_transform(Transform* player) {
    player_transform = player ? Ref<GameObject>(&player->game_object()) : Ref<GameObject>();
}

void HudNavigation::set_player_camera(GameObject* camera) { player_camera = Ref<GameObject>(camera); }

void HudNavigation::late_update() { refresh(); }

namespace {
// Every element enabled on an active object, of every engine: kept as they enable and disable,
// so placing them after each frame costs what they cost, not a search of the whole scene (a
// crowd of marked guns and their bullets made that search most of the frame).
std::vector<HudNavigationElement*>& placed_elements() {
    static std::vector<HudNavigationElement*> elements;
    return elements;
}
}  // namespace

void HudNavigation::refresh() {
    // Over a copy: showing or hiding a marker may enable or disable other elements.
    std::vector<Ref<HudNavigationElement>> elements;
    elements.reserve(placed_elements().size());
    for (HudNavigationElement* element : placed_elements())
        if (&element->engine() == &engine()) elements.emplace_back(element);
    for (auto& ref : elements)
        if (HudNavigationElement* element = ref.get(); element && element->is_active_and_enabled())
            update_element(*element);
}

void HudNavigation::update_element(HudNavigationElement& element) const {
    GameObject* camera = player_camera.get();
    if (!camera) {
        element.show(false);
        return;
    }
    const Vec3 point = element.transform().position() + element.world_offset;
    if (GameObject* player = player_transform.get()) element.distance_ = distance(player->transform().position(), point);

    // A rendering camera on the object has the final say over the lens.
    CameraLens lens = camera_lens;
    if (const auto* rendering = camera->get_component<render::Camera>()) {
        lens.field_of_view = rendering->field_of_view;
        lens.near_clip = rendering->near_clip_plane;
        lens.far_clip = rendering->far_clip_plane;
    }
    const Vec3 view = world_to_view(camera->transform(), point);
    const Vec2 half = ui::Screen::size() * 0.5f;
    const Vec2 offset = view_to_screen_offset(lens, view);
    const bool in_front = view.z > lens.near_clip;
    element.on_screen_ = in_front && std::abs(offset.x) <= half.x && std::abs(offset.y) <= half.y;

    if (element.on_screen_) {
        element.screen_position_ = half + offset;
        element.edge_angle_ = std::atan2(offset.y, offset.x) * rad2deg;
        element.show(true);
        return;
    }
    if (!element.show_off_screen) {
        element.show(false);
        return;
    }
    // Straight behind the camera there is no side to point to: use the bottom edge.
    const Vec2 direction = is_zero(offset) ? Vec2{0, -1} : offset;
    const Vec2 room{std::max(half.x - edge_padding, 0.0f), std::max(half.y - edge_padding, 0.0f)};
    const float sx = direction.x != 0 ? room.x / std::abs(direction.x) : INFINITY;
    const float sy = direction.y != 0 ? room.y / std::abs(direction.y) : INFINITY;
    element.screen_position_ = half + direction * std::min(sx, sy);
    element.edge_angle_ = std::atan2(direction.y, direction.x) * rad2deg;
    element.show(true);
}

void HudNavigationElement::show(bool visible) {
    visible_ = visible;
    GameObject* m = marker.get();
    if (!m) return;
    if (visible)
        if (auto* rect = m->get_component<ui::RectTransform>()) rect->set_screen_position(screen_position_);
    if (m->active_self() != visible) m->set_active(visible);
}

void HudNavigationElement::on_enable() {
    if (placed_index_ >= 0) return;
    placed_index_ = std::int32_t(placed_elements().size());
    placed_elements().push_back(this);
}

void HudNavigationElement::leave_placed() {
    if (placed_index_ < 0) return;
    auto& elements = placed_elements();
    elements[std::size_t(placed_index_)] = elements.back();
    elements[std::size_t(placed_index_)]->placed_index_ = placed_index_;
    elements.pop_back();
    placed_index_ = -1;
}

void HudNavigationElement::on_disable() {
    leave_placed();
    // A marker for an object that left play should not stay on screen.
    visible_ = false;
    if (GameObject* m = marker.get(); m && m->active_self() && !m->transform().is_child_of(transform()))
        m->set_active(false);
}

// Defined here so that any code using the type links this file, and its registration with it.
HudNavigation::~HudNavigation() = default;

// Defined here so that any code using the type links this file, and its registration with it.
HudNavigationElement::~HudNavigationElement() { leave_placed(); }

}  // namespace platform::kits

using platform::kits::HudNavigation;
using platform::kits::HudNavigationElement;
AXESTORM_REGISTER_TYPE_NAMED(HudNavigation, "HudNavigation") {
    platform::kits::register_camera_lens();
    type.field("player_transform", &HudNavigation::player_transform)
        .field("player_camera", &HudNavigation::player_camera)
        .field("camera_lens", &HudNavigation::camera_lens)
        .field("edge_padding", &HudNavigation::edge_padding)
        .method("Refresh", &HudNavigation::refresh);
}

AXESTORM_REGISTER_TYPE_NAMED(HudNavigationElement, "HudNavigationElement") {
    type.field("marker", &HudNavigationElement::marker)
        .field("world_offset", &HudNavigationElement::world_offset)
        .field("show_off_screen", &HudNavigationElement::show_off_screen);
}
