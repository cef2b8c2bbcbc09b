// An engine with an offscreen renderer (SDL's offscreen driver, software rasteriser), and
// helpers to read the rendered frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/render/renderer.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/screen.hpp"

namespace render_test {

inline constexpr int width = 480;
inline constexpr int height = 270;

struct RenderFixture : ::testing::Test {
    platform::Engine engine;
    platform::render::Renderer* renderer = nullptr;

    void SetUp() override {
        platform::render::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.offscreen = true;
        settings.vsync = false;
        renderer = &engine.system<platform::render::Renderer>();
        try {
            renderer->open(settings);
        } catch (const platform::render::RenderError& e) {
            FAIL() << "no offscreen GL context: " << e.what();
        }
    }
    void TearDown() override { platform::ui::Screen::reset(); }

    platform::render::Picture draw() {
        renderer->render();
        return renderer->read_pixels();
    }
};

inline bool near_colour(platform::render::Pixel p, int r, int g, int b, int tolerance = 4) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

}  // namespace render_test
