/*
 * Builds ad screens out of UI objects and runs each one until it goes. AdsOverlay::open creates
 * the objects under one of two root canvases and returns the AdScreen; the caller then sets timers
 * and callbacks on it, since open leaves both unset. From there the countdown, the closing time
 * and the close button all end in finish, which takes the screen down and reports how it ended.
 * The close button reaches AdScreen through the names registered at the end of the file.
 */
#include "platform/kits/ads_overlay.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/button_shortcut.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/show_by_input_mode.hpp"
#include "platform/ui/text.hpp"

namespace platform::kits {

// ---- one screen -----------------------------------------------------------------------------

void AdScreen::update() {
    if (closed) return;
    double now = engine().time().real_time();
    if (ends_at >= 0) {
        // Clamped at 0 so that a late frame shows no negative seconds. With ends_at 15 and now
        // 12.4 the countdown is 2.6, and the label, rounded up, reads 3.
        countdown = float(std::max(0.0, ends_at - now));
        refresh_label();
        // The small margin accepts a clock that misses the end by a rounding error. Returning here
        // keeps the closing test below from running on a finished screen.
        if (now >= ends_at - 1e-9) return finish(true);
    }
    if (closes_at >= 0 && now >= closes_at - 1e-9) finish(false);
}

void AdScreen::close() {
    if (!closed) finish(false);
}

void AdScreen::click() {
    if (closed || !clickable || !on_clicked) return;
    auto handler = on_clicked;  // the handler may take the screen down
    handler();
}

bool AdScreen::can_click() const { return clickable && !closed && is_active_and_enabled(); }

void AdScreen::take_down() {
    if (closed) return;
    closed = true;
    // The object goes inactive first because the facade's checks look at active_self, so the ad
    // counts as gone without waiting for its destruction.
    game_object().set_active(false);
    engine().destroy(game_object());
}

void AdScreen::finish(bool finished) {
    // Moved out before anything else, so the handler cannot run twice. It runs after take_down,
    // when the facade no longer sees this ad as up, so it may ask for the next one. kind and this
    // are still used after take_down, so destroy must leave the component alive until finish
    // returns.
    auto handler = std::move(on_closed);
    on_closed = nullptr;
    take_down();
    if (handler) engine().guarded(this, kind + " closed", [&] { handler(finished); });
}

void AdScreen::refresh_label() {
    if (ui::Text* text = label_.get()) text->text = fmt::format("{}{}", label_prefix_, int(std::ceil(countdown)));
}

// ---- the overlay root -----------------------------------------------------------------------

namespace {

ui::RectTransform& place(GameObject& o, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& rect = o.add_component<ui::RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.pivot = pivot;
    rect.anchored_position = position;
    rect.size_delta = size;
    return rect;
}

}  // namespace

AdsOverlay::AdsOverlay(Engine& engine) : engine_(engine) {}

// A root is made once and reused through its slot; if its object has gone, the Ref yields null and
// a new one is built. The canvases sort at 1000 and 1001.
GameObject& AdsOverlay::root(bool full_screen) {
    Ref<GameObject>& slot = roots_[full_screen ? 1 : 0];
    if (GameObject* r = slot.get()) return *r;
    GameObject& r = engine_.create_object(full_screen ? full_screen_root_name : root_name);
    r.set_layer(5);
    auto& canvas = r.add_component<ui::Canvas>();
    canvas.sort_order = sort_order + (full_screen ? 1 : 0);
    engine_.dont_destroy_on_load(r);
    slot = Ref<GameObject>(&r);
    return r;
}

// Touches the layout only: text, colour, timers and callbacks stay as they were.
void AdsOverlay::relayout(GameObject& screen, const AdScreenDesc& desc) {
    if (auto* rect = screen.get_component<ui::RectTransform>()) {
        rect->anchor_min = desc.anchor_min;
        rect->anchor_max = desc.anchor_max;
        rect->pivot = desc.pivot;
        rect->anchored_position = desc.position;
        rect->size_delta = desc.size;
    }
}

bool AdsOverlay::full_screen_open() const {
    // Reads the slot instead of calling root(true), so that asking creates no canvas. Going
    // through the children covers whatever service opened a screen here, not just the facade.
    const GameObject* r = roots_[1].get();
    if (!r) return false;
    for (const auto& screen : r->children())
        if (const AdScreen* ad = screen->get_component<AdScreen>(); ad && !ad->closed && screen->active_self()) return true;
    return false;
}

AdScreen& AdsOverlay::open_full_screen(const std::string& kind, std::string text, const std::string& advertiser) {
    AdScreenDesc desc;
    desc.name = kind;
    desc.kind = kind;
    desc.full_screen = true;
    desc.text = std::move(text);
    AdScreen& screen = open(desc);
    screen.advertiser = advertiser;
    return screen;
}

AdScreen& AdsOverlay::open(const AdScreenDesc& desc) {
    GameObject& o = engine_.create_object(desc.name, &root(desc.full_screen));
    o.set_layer(5);
    place(o, desc.anchor_min, desc.anchor_max, desc.pivot, desc.position, desc.size);
    auto& background = o.add_component<ui::Image>();
    background.color = desc.color;

    auto& screen = o.add_component<AdScreen>();
    screen.kind = desc.kind;
    screen.clickable = desc.clickable;
    screen.opened_at = engine_.time().real_time();

    GameObject& label = engine_.create_object("Label", &o);
    label.set_layer(5);
    // Stretched anchors with a size of -40 leave 20 units free on each side: 1880 × 1040 in a full
    // screen of 1920 × 1080.
    place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    auto& text = label.add_component<ui::Text>();
    text.text = desc.text;
    text.font_size = 36;
    text.alignment = ui::TextAlignment::middle_center;
    screen.label_ = Ref<ui::Text>(&text);
    screen.label_prefix_ = desc.text;

    if (desc.closable) {
        GameObject& close = engine_.create_object("Close", &o);
        close.set_layer(5);
        place(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {96, 96});
        auto& face = close.add_component<ui::Image>();
        face.color = Color{0.85f, 0.85f, 0.85f, 1};
        auto& button = close.add_component<ui::Button>();
        ui::MethodBinding binding;
        binding.target = Ref<GameObject>(&o);
        // The button finds its target by name, so both strings must match the registration below;
        // a rename on one side only breaks it.
        binding.component = "AdScreen";
        binding.method = "Close";
        button.on_click.push_back(binding);
        // Players without a pointer close it the way they leave any screen: Esc, Backspace, B.
        auto& back = close.add_component<ui::ButtonShortcut>();
        back.keys = {"Escape", "Backspace"};
        back.gamepad_buttons = {"buttonEast"};
        GameObject& cross = engine_.create_object("Label", &close);
        cross.set_layer(5);
        place(cross, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& x = cross.add_component<ui::Text>();
        x.text = "X";
        x.font_size = 48;
        x.alignment = ui::TextAlignment::middle_center;
        x.color = Color{0.1f, 0.1f, 0.1f, 1};

        // Below the close button, the key or pad button that does the same, for the device in use.
        auto hint = [&](const char* name, const char* words) -> GameObject& {
            GameObject& h = engine_.create_object(name, &o);
            h.set_layer(5);
            // The close button covers 24 to 120 units below the top edge, so an offset of 128
            // leaves a gap of 8.
            place(h, {1, 1}, {1, 1}, {1, 1}, {-24, -128}, {320, 44});
            auto& t = h.add_component<ui::Text>();
            t.text = words;
            t.font_size = 28;
            t.alignment = ui::TextAlignment::middle_right;
            t.raycast_target = false;
            return h;
        };
        auto& by_mode = o.add_component<ui::ShowByInputMode>();
        by_mode.keyboard_mouse = {Ref<GameObject>(&hint("KeyHint", "Esc to close"))};
        by_mode.gamepad = {Ref<GameObject>(&hint("PadHint", "B to close"))};
        by_mode.apply(input::InputSystem::of(engine_).input_mode());  // it was enabled before its lists were set
    }
    return screen;
}

}  // namespace platform::kits

using platform::kits::AdScreen;
AXESTORM_REGISTER_TYPE_NAMED(AdScreen, "AdScreen") {
    type.field("kind", &AdScreen::kind)
        .field("advertiser", &AdScreen::advertiser)
        .field("opened_at", &AdScreen::opened_at)
        .field("closes_at", &AdScreen::closes_at)
        .field("ends_at", &AdScreen::ends_at)
        .field("countdown", &AdScreen::countdown)
        .field("closed", &AdScreen::closed)
        .field("clickable", &AdScreen::clickable)
        .method("Close", &AdScreen::close)
        .method("Click", &AdScreen::click);
}
