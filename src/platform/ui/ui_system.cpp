/*
 * Queues pointer events, then in the input phase finds what lies under each one and delivers it.
 * Target lookup lists the graphics back to front, searches that list from the end and climbs from
 * the hit to an object that can take the press. A press record ties a pointer to its handler and
 * clickable until release, when a fresh lookup decides whether it counts as a click. Focus
 * navigation uses the same lookup, so keys and pads reach what a pointer would.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"

namespace platform::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    // The callback captures the engine and looks the system up on each call, so it holds no
    // pointer to this object. With no UI system present it claims nothing.
    input::InputSystem::of(engine).set_pointer_claim([&engine](Vec2 at) {
        const UiSystem* ui = engine.find_system<UiSystem>();
        return ui && ui->is_pointer_over_ui(at);
    });
}

UiSystem& UiSystem::of(Engine& engine) { return engine.system<UiSystem>(); }

void UiSystem::pointer_down(int pointer_id, Vec2 screen_position) {
    queued_.push_back({Kind::down, pointer_id, screen_position});
}
void UiSystem::pointer_move(int pointer_id, Vec2 screen_position) {
    queued_.push_back({Kind::move, pointer_id, screen_position});
}
void UiSystem::pointer_up(int pointer_id, Vec2 screen_position) {
    queued_.push_back({Kind::up, pointer_id, screen_position});
}

namespace {

// Adds an object's own graphics before those of its children, which puts children on top. An
// inactive object or a disabled nested canvas cuts off its whole subtree.
void collect(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.active_in_hierarchy()) return;
    if (const Canvas* nested = object.get_component<Canvas>(); nested && !nested->enabled()) return;
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled()) out.push_back(graphic);
    for (const auto& child : object.children()) collect(*child, out);
}

// Enabled root canvases, lowest sort order first.
std::vector<Canvas*> canvases_in_draw_order(const Engine& engine) {
    std::vector<Canvas*> canvases;
    // Nested canvases are left out because collect() reaches them through their root; listing them
    // here would add their graphics twice.
    for (Canvas* canvas : engine.find_objects_of_type<Canvas>())
        if (canvas->enabled() && canvas->is_root()) canvases.push_back(canvas);
    // A stable sort keeps canvases of equal order as they were found, so orders 1, 0, 0 become the
    // two zeros in their found order and then the 1.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    return canvases;
}

// The list runs back to front, so the search starts at its end. Graphics that are not raycast
// targets are passed over and let the press through to what is behind them.
Graphic* topmost_at(const std::vector<Graphic*>& graphics, Vec2 screen_position) {
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycast_target && placement_of((*it)->game_object()).screen_rect().contains(screen_position))
            return *it;
    return nullptr;
}

// Whether keys or a pad may act on the component now, as a pointer could.
bool navigable(Component& c) {
    if (!c.is_active_and_enabled()) return false;
    if (auto* clickable = dynamic_cast<Clickable*>(&c)) return clickable->can_click();
    if (auto* slider = dynamic_cast<Slider*>(&c)) return slider->interactable;
    return false;
}

// Walks the tree in the same order and with the same cut-offs as collect(), so the elements come
// out in scene order.
void collect_navigable(const GameObject& object, std::vector<Component*>& out) {
    if (!object.active_in_hierarchy()) return;
    if (const Canvas* nested = object.get_component<Canvas>(); nested && !nested->enabled()) return;
    for (const auto& c : object.components())
        if (navigable(*c)) out.push_back(c.get());
    for (const auto& child : object.children()) collect_navigable(*child, out);
}

}  // namespace

std::vector<Graphic*> UiSystem::graphics_in_draw_order() const {
    std::vector<Graphic*> out;
    for (const Canvas* canvas : canvases_in_draw_order(engine_)) collect(canvas->game_object(), out);
    return out;
}

Graphic* UiSystem::hit_test(Vec2 screen_position) const { return topmost_at(graphics_in_draw_order(), screen_position); }

bool UiSystem::is_pressed(int pointer_id) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer_id == pointer_id; });
}

// Looks the target up again at the pointer's last position: sliding off the clickable ends the
// pressed look, and sliding back restores it while the press lasts.
const GameObject* UiSystem::held_down() const {
    for (const Press& p : presses_) {
        const Component* pressed = p.clickable.get();
        if (pressed && target_at(p.last_position).clickable == pressed) return &pressed->game_object();
    }
    return nullptr;
}

UiSystem::Target UiSystem::target_at(Vec2 screen_position) const {
    return target_in(graphics_in_draw_order(), screen_position);
}

// Takes the graphics as an argument so that a caller testing many points builds the list once.
UiSystem::Target UiSystem::target_in(const std::vector<Graphic*>& graphics, Vec2 screen_position) {
    Graphic* hit = topmost_at(graphics, screen_position);
    for (GameObject* o = hit ? &hit->game_object() : nullptr; o; o = o->parent()) {
        Target found;
        for (const auto& c : o->components()) {
            if (!c->is_active_and_enabled()) continue;
            // The first enabled component of each kind wins, and one component may fill both
            // places.
            if (!found.handler && dynamic_cast<PointerHandler*>(c.get())) found.handler = c.get();
            if (!found.clickable && dynamic_cast<Clickable*>(c.get())) found.clickable = c.get();
        }
        // The climb stops at the first object offering either kind, so a handler on a parent is
        // not reached when a nearer object has just a Clickable.
        if (found.handler || found.clickable) return found;
    }
    return {};
}

std::vector<Component*> UiSystem::navigable_elements(const std::function<bool(const Component&)>& accept) const {
    const std::vector<Graphic*> graphics = graphics_in_draw_order();
    const std::vector<Canvas*> canvases = canvases_in_draw_order(engine_);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::vector<Component*> found;
        collect_navigable((*canvas)->game_object(), found);
        // The test uses the graphics of all enabled canvases, so an element under a higher canvas
        // drops out. One with no raycast target at its centre drops out too, although covered()
        // does not count it as covered.
        std::erase_if(found, [&](Component* c) {
            const Target reached = target_in(graphics, placement_of(c->game_object()).screen_rect().center());
            return reached.clickable != c && reached.handler != c;
        });
        // Filtering comes before the empty check, so a canvas whose elements are all refused gives
        // way to the next one below.
        if (accept) std::erase_if(found, [&](const Component* c) { return !accept(*c); });
        if (!found.empty()) return found;
    }
    return {};
}

bool UiSystem::covered(const Component& element) const {
    const Vec2 centre = placement_of(element.game_object()).screen_rect().center();
    // Tells an empty centre, which is not covered, from one where a graphic was hit but leads to
    // another target or to none.
    if (!hit_test(centre)) return false;
    const Target reached = target_at(centre);
    return reached.clickable != &element && reached.handler != &element;
}

bool UiSystem::claim(std::string press) {
    const std::uint64_t frame = input::InputSystem::of(engine_).input_frame();
    // Claims are cleared on the first request of a new input frame, so nothing has to reset them
    // at the end of a frame.
    if (frame != claims_frame_) {
        claims_frame_ = frame;
        claimed_.clear();
    }
    if (std::find(claimed_.begin(), claimed_.end(), press) != claimed_.end()) return false;
    claimed_.push_back(std::move(press));
    return true;
}

// Normalising the key makes different spellings of it count as one press. The prefix keeps keys
// apart from pad buttons.
bool UiSystem::claim_key(std::string_view key) { return claim("key " + input::normalise_key(key)); }

bool UiSystem::claim_gamepad_button(int pad_id, std::string_view button) {
    // The pad id is part of the text, so the same button on pads 0 and 1 makes two separate
    // claims.
    return claim(fmt::format("pad {} {}", pad_id, input::gamepad_button_name(button)));
}

UiSystem::Press* UiSystem::find(int pointer_id) {
    for (auto& p : presses_)
        if (p.pointer_id == pointer_id) return &p;
    return nullptr;
}

void UiSystem::on_input() {
    // Handlers may feed more input; that waits for the next frame.
    std::vector<Queued> events = std::move(queued_);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly
    // before handlers can add to it.
    queued_.clear();
    for (const Queued& e : events) {
        switch (e.kind) {
            case Kind::down: down(e.pointer_id, e.position); break;
            case Kind::move: move(e.pointer_id, e.position); break;
            case Kind::up: up(e.pointer_id, e.position); break;
        }
    }
}

// Presses are dropped without on_pointer_up, and queued events go too, so none aimed at the old
// scene reach the next one.
void UiSystem::on_scene_unloading() {
    queued_.clear();
    presses_.clear();
    focus_.reset();
    focus_highlighted_ = false;
}

namespace {
void deliver(Engine& engine, const Ref<Component>& target, const char* hook,
             void (PointerHandler::*method)(const PointerEvent&), const PointerEvent& event) {
    Component* c = target.get();
    // Checked at delivery because the press may have found no handler, or its component may have
    // been disabled since.
    if (!c || !c->is_active_and_enabled()) return;
    // Needs no null check: handlers are stored in a press after passing this same cast in
    // target_in().
    auto* handler = dynamic_cast<PointerHandler*>(c);
    engine.guarded(c, hook, [&] { (handler->*method)(event); });
}
}  // namespace

void UiSystem::down(int pointer_id, Vec2 position) {
    // A second press of a pointer that never came up releases the first one there.
    if (Press* held = find(pointer_id)) up(pointer_id, held->last_position);
    const Target target = target_at(position);
    // A press that hits nothing is recorded as well, so is_pressed() holds for it. Recording comes
    // before delivery, so the handler already sees the pointer as pressed.
    presses_.push_back({pointer_id, position, position, Ref<Component>(target.handler), Ref<Component>(target.clickable)});
    // Copied out because the handler may cause presses_ to change while it runs.
    const Ref<Component> handler = presses_.back().handler;
    deliver(engine_, handler, "on_pointer_down", &PointerHandler::on_pointer_down,
            {pointer_id, position, {0, 0}, position});
}

void UiSystem::move(int pointer_id, Vec2 position) {
    Press* press = find(pointer_id);
    // Movement of a pointer that is not pressed is ignored, as is a move to the same position.
    if (!press || position == press->last_position) return;
    // The delta counts from the previous move, not from the press: going from x 10 to 14 to 20
    // gives 4 and then 6, while press_position stays at 10.
    const PointerEvent event{pointer_id, position, position - press->last_position, press->press_position};
    press->last_position = position;
    const Ref<Component> handler = press->handler;
    deliver(engine_, handler, "on_drag", &PointerHandler::on_drag, event);
}

void UiSystem::up(int pointer_id, Vec2 position) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer_id == pointer_id; });
    if (it == presses_.end()) return;
    // The record is copied and erased before any call out, so the handler and the click see the
    // pointer as released and may change presses_ freely.
    const Press press = *it;
    presses_.erase(it);
    deliver(engine_, press.handler, "on_pointer_up", &PointerHandler::on_pointer_up,
            {pointer_id, position, position - press.last_position, press.press_position});
    // Fetched after on_pointer_up has run, since that handler may have removed the component or
    // changed what lies under the pointer.
    Component* pressed = press.clickable.get();
    if (!pressed || target_at(position).clickable != pressed) return;
    auto* clickable = dynamic_cast<Clickable*>(pressed);
    engine_.guarded(pressed, "click", [&] {
        // Asked at release, so a button that stopped being clickable during the press does not
        // fire.
        if (clickable->can_click()) clickable->click();
    });
}

}  // namespace platform::ui
