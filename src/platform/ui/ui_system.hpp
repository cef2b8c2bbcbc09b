// Routes pointer input to the UI. The window, touch input and scenario steps feed pointer
// presses, moves and releases (screen pixels, origin bottom left, y up); they are queued and
// delivered in the next frame's input phase, in the order they came.
//
// A press goes to the topmost graphic under it that is a raycast target, on an active object
// of an enabled canvas: canvases by sort order, and within a canvas later siblings above earlier
// ones and children above their parents. From that graphic the press climbs to the nearest
// object with a PointerHandler or a Clickable; that handler then follows the pointer until it
// is released. A release over the same Clickable that took the press clicks it. A mouse press
// that lands on a graphic here is the UI's alone: the input system keeps it from the mouse's
// buttons, so a click on a button never also fires a gameplay action.
//
// The system also keeps the focus: the one element that keys and game controllers act on
// (FocusNavigation moves it and clicks it), and the presses already spent on a click this frame.
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/object.hpp"

namespace platform {
class Component;
class Engine;
}

namespace platform::ui {

class Graphic;

class UiSystem : public EngineSystem {
public:
    // Tells the input system which mouse presses are the UI's (is_pointer_over_ui).
    explicit UiSystem(Engine& engine);
    static UiSystem& of(Engine& engine);

    void pointer_down(int pointer_id, Vec2 screen_position);
    void pointer_move(int pointer_id, Vec2 screen_position);
    void pointer_up(int pointer_id, Vec2 screen_position);

    // Every graphic that is drawn now, back to front.
    std::vector<Graphic*> graphics_in_draw_order() const;
    // The topmost raycast target under a screen point, or null.
    Graphic* hit_test(Vec2 screen_position) const;
    bool is_pointer_over_ui(Vec2 screen_position) const { return hit_test(screen_position) != nullptr; }
    bool is_pressed(int pointer_id) const;
    // The object of a clickable held down by a pointer that is still over it (drawn pressed),
    // or null.
    const GameObject* held_down() const;

    // ---- focus ------------------------------------------------------------------------------
    // What a pointer could click now, in scene order: clickables that can be clicked and
    // interactable sliders, on active objects of enabled canvases, that a press at their centre
    // would reach (nothing drawn over them takes it). Of the canvases only the topmost that has
    // any counts, so a dialog on a canvas of its own keeps the focus to itself. With `accept`,
    // only the elements it accepts count, in the choice of the canvas too.
    std::vector<Component*> navigable_elements(const std::function<bool(const Component&)>& accept = {}) const;
    // Whether a press at the element's centre would land on something else drawn over it (a
    // dialog on a canvas above). An element a press at its centre reaches, or one with nothing
    // at all under its centre, is not covered.
    bool covered(const Component& element) const;
    Component* focused() const { return focus_.get(); }
    void set_focus(Component* element) { focus_ = Ref<Component>(element); }
    // Whether the focused element is drawn framed (only while keys or a pad are in use).
    bool focus_highlighted() const { return focus_highlighted_ && focused(); }
    void set_focus_highlighted(bool shown) { focus_highlighted_ = shown; }

    // One key or pad-button press clicks at most one button: the first claim of a press in an
    // input frame gets it (true), later claims of the same press in that frame are refused.
    bool claim_key(std::string_view key);
    bool claim_gamepad_button(int pad_id, std::string_view button);

    void on_input() override;
    void on_scene_unloading() override;

private:
    enum class Kind { down, move, up };
    struct Queued {
        Kind kind;
        int pointer_id;
        Vec2 position;
    };
    struct Press {
        int pointer_id;
        Vec2 press_position;
        Vec2 last_position;
        Ref<Component> handler;    // a PointerHandler
        Ref<Component> clickable;  // a Clickable
    };
    struct Target {
        Component* handler = nullptr;
        Component* clickable = nullptr;
    };

    Target target_at(Vec2 screen_position) const;
    static Target target_in(const std::vector<Graphic*>& graphics, Vec2 screen_position);
    bool claim(std::string press);
    Press* find(int pointer_id);
    void down(int pointer_id, Vec2 position);
    void move(int pointer_id, Vec2 position);
    void up(int pointer_id, Vec2 position);

    Engine& engine_;
    std::vector<Queued> queued_;
    std::vector<Press> presses_;
    Ref<Component> focus_;
    bool focus_highlighted_ = false;
    std::uint64_t claims_frame_ = 0;
    std::vector<std::string> claimed_;
};

}  // namespace platform::ui
