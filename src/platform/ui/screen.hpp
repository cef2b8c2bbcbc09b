// The size of the window the UI is laid out for, in pixels. Headless runs keep the reference
// size; the window sets the real one whenever it opens or is resized.
#pragma once

#include "platform/math/vector.hpp"

namespace platform::ui {

class Screen {
public:
    static constexpr Vec2 default_size{1920, 1080};

    static Vec2 size() { return size_; }
    static float width() { return size_.x; }
    static float height() { return size_.y; }
    // Width over height; 1 for a degenerate window.
    static float aspect() { return size_.y > 0 && size_.x > 0 ? size_.x / size_.y : 1.0f; }
    // Sizes below one pixel are raised to one, so layout never divides by zero.
    static void set_size(Vec2 pixels);
    static void reset() { size_ = default_size; }

private:
    static inline Vec2 size_ = default_size;
};

}  // namespace platform::ui
