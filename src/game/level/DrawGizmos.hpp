// A coloured marker sphere on a mission point, seen only in a development build (the running
// game shows nothing).
#pragma once

#include <cstdint>

#include "platform/runtime/component.hpp"
#include "platform/ui/gizmos.hpp"

// A colour with four 8-bit channels, as the scene writes marker colours.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

class DrawGizmos : public platform::Component, public platform::ui::GizmoDrawer {
public:
    Color32 GimozColor;
    float Size = 1;

    void on_draw_gizmos() override;
};
