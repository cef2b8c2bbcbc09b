#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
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

void collect(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.active_in_hierarchy()) return;
    if (const Canvas* nested = object.get_component<Canvas>(); nested && !nested->enabled()) return;
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled()) out.push_back(graphic);
    for (const auto& child : object.children()) collect(*child, out);
}

}  // namespace

std::vector<Graphic*> UiSystem::graphics_in_draw_order() const {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine_.find_objects_of_type<Canvas>())
        if (canvas->enabled() && canvas->is_root()) canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    std::vector<Graphic*> out;
    for (const Canvas* canvas : canvases) collect(canvas->game_object(), out);
    return out;
}

Graphic* UiSystem::hit_test(Vec2 screen_position) const {
    const std::vector<Graphic*> graphics = graphics_in_draw_order();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycast_target && placement_of((*it)->game_object()).screen_rect().contains(screen_position))
            return *it;
    return nullptr;
}

bool UiSystem::is_pressed(int pointer_id) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer_id == pointer_id; });
}

UiSystem::Target UiSystem::target_at(Vec2 screen_position) const {
    Graphic* hit = hit_test(screen_position);
    for (GameObject* o = hit ? &hit->game_object() : nullptr; o; o = o->parent()) {
        Target found;
        for (const auto& c : o->components()) {
            if (!c->is_active_and_enabled()) continue;
            if (!found.handler && dynamic_cast<PointerHandler*>(c.get())) found.handler = c.get();
            if (!found.clickable && dynamic_cast<Clickable*>(c.get())) found.clickable = c.get();
        }
        if (found.handler || found.clickable) return found;
    }
    return {};
}

UiSystem::Press* UiSystem::find(int pointer_id) {
    for (auto& p : presses_)
        if (p.pointer_id == pointer_id) return &p;
    return nullptr;
}

void UiSystem::on_input() {
    // Handlers may feed more input; that waits for the next frame.
    std::vector<Queued> events = std::move(queued_);
    queued_.clear();
    for (const Queued& e : events) {
        switch (e.kind) {
            case Kind::down: down(e.pointer_id, e.position); break;
            case Kind::move: move(e.pointer_id, e.position); break;
            case Kind::up: up(e.pointer_id, e.position); break;
        }
    }
}

void UiSystem::on_scene_unloading() {
    queued_.clear();
    presses_.clear();
}

namespace {
void deliver(Engine& engine, const Ref<Component>& target, const char* hook,
             void (PointerHandler::*method)(const PointerEvent&), const PointerEvent& event) {
    Component* c = target.get();
    if (!c || !c->is_active_and_enabled()) return;
    auto* handler = dynamic_cast<PointerHandler*>(c);
    engine.guarded(c, hook, [&] { (handler->*method)(event); });
}
}  // namespace

void UiSystem::down(int pointer_id, Vec2 position) {
    // A second press of a pointer that never came up releases the first one there.
    if (Press* held = find(pointer_id)) up(pointer_id, held->last_position);
    const Target target = target_at(position);
    presses_.push_back({pointer_id, position, position, Ref<Component>(target.handler), Ref<Component>(target.clickable)});
    const Ref<Component> handler = presses_.back().handler;
    deliver(engine_, handler, "on_pointer_down", &PointerHandler::on_pointer_down,
            {pointer_id, position, {0, 0}, position});
}

void UiSystem::move(int pointer_id, Vec2 position) {
    Press* press = find(pointer_id);
    if (!press || position == press->last_position) return;
    const PointerEvent event{pointer_id, position, position - press->last_position, press->press_position};
    press->last_position = position;
    const Ref<Component> handler = press->handler;
    deliver(engine_, handler, "on_drag", &PointerHandler::on_drag, event);
}

void UiSystem::up(int pointer_id, Vec2 position) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer_id == pointer_id; });
    if (it == presses_.end()) return;
    const Press press = *it;
    presses_.erase(it);
    deliver(engine_, press.handler, "on_pointer_up", &PointerHandler::on_pointer_up,
            {pointer_id, position, position - press.last_position, press.press_position});
    Component* pressed = press.clickable.get();
    if (!pressed || target_at(position).clickable != pressed) return;
    auto* clickable = dynamic_cast<Clickable*>(pressed);
    engine_.guarded(pressed, "click", [&] {
        if (clickable->can_click()) clickable->click();
    });
}

}  // namespace platform::ui
