// A small UI scene kit for the tests: an engine, a canvas on the reference screen, helpers that
// place rectangles, and probe components that record what reaches them.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace ui_test {

constexpr double frame_time = 1.0 / 60.0;

// An asset kind for bindings that pass assets: the file's first line.
struct ProbeClip : platform::Asset {
    std::string line;
};

// Methods a UI binding can call; registered as "UiProbe".
class Probe : public platform::Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void TakeFloat(float v) { calls.push_back(fmt::format("float {}", v)); }
    void TakeText(std::string v) { calls.push_back("text " + v); }
    void TakeBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
    void TakeLabel(platform::ui::Text* label) { calls.push_back("label " + (label ? label->text : "none")); }
    void TakeClip(std::shared_ptr<const ProbeClip> clip) { calls.push_back("clip " + (clip ? clip->line : "none")); }
    void Boom() { throw std::runtime_error("boom"); }
};

// Records the pointer events it receives.
class PointerProbe : public platform::Component, public platform::ui::PointerHandler {
public:
    struct Seen {
        std::string what;
        platform::ui::PointerEvent event;
    };
    std::vector<Seen> seen;
    void on_pointer_down(const platform::ui::PointerEvent& e) override { seen.push_back({"down", e}); }
    void on_drag(const platform::ui::PointerEvent& e) override { seen.push_back({"drag", e}); }
    void on_pointer_up(const platform::ui::PointerEvent& e) override { seen.push_back({"up", e}); }
};

struct UiScene : ::testing::Test {
    platform::Engine engine;
    platform::GameObject* canvas_object = nullptr;
    platform::ui::Canvas* canvas = nullptr;

    void SetUp() override {
        platform::ui::Screen::reset();
        canvas_object = &engine.create_object("Canvas");
        canvas = &canvas_object->add_component<platform::ui::Canvas>();
    }
    void TearDown() override { platform::ui::Screen::reset(); }

    // A rectangle of `size` canvas units whose pivot sits at `position` from the parent's centre.
    platform::ui::RectTransform& rect(const std::string& name, platform::Vec2 position, platform::Vec2 size,
                                      platform::GameObject* parent = nullptr) {
        platform::GameObject& o = engine.create_object(name, parent ? parent : canvas_object);
        auto& r = o.add_component<platform::ui::RectTransform>();
        r.anchored_position = position;
        r.size_delta = size;
        return r;
    }
    // The same with an image that catches presses.
    platform::GameObject& image(const std::string& name, platform::Vec2 position, platform::Vec2 size,
                                platform::GameObject* parent = nullptr) {
        platform::GameObject& o = rect(name, position, size, parent).game_object();
        o.add_component<platform::ui::Image>();
        return o;
    }
    // Screen pixels of a canvas point given from the centre, on the reference screen.
    static platform::Vec2 at(float x, float y) { return {960 + x, 540 + y}; }

    platform::ui::UiSystem& ui() { return platform::ui::UiSystem::of(engine); }
    void tap(platform::Vec2 p, int id = 0) {
        ui().pointer_down(id, p);
        ui().pointer_up(id, p);
        engine.frame(frame_time);
    }
};

}  // namespace ui_test
