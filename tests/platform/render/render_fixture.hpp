// An engine with an offscreen renderer (SDL's offscreen driver, software rasteriser), and
// helpers to read the rendered frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_quality.hpp"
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
    void TearDown() override {
        platform::render::set_render_quality(platform::render::Quality::high);  // as a test may leave it
        platform::ui::Screen::reset();
    }

    // A main camera at `position` looking at `look_at`, clearing to black.
    platform::render::Camera& add_camera(platform::Vec3 position, platform::Vec3 look_at) {
        platform::GameObject& o = engine.create_object("Main Camera");
        o.set_tag("MainCamera");
        o.transform().set_position(position);
        o.transform().look_at(look_at);
        auto& camera = o.add_component<platform::render::Camera>();
        camera.clear_color = {0, 0, 0, 1};
        return camera;
    }
    // A white sun at the given angles whose shadows, when on, leave only ambient light.
    platform::render::Light& add_light(platform::Vec3 euler, bool shadows = true) {
        platform::GameObject& o = engine.create_object("Sun");
        o.transform().set_euler_angles(euler);
        auto& light = o.add_component<platform::render::Light>();
        light.color = {1, 1, 1, 1};
        light.shadows = shadows;
        light.shadow_strength = 1;
        return light;
    }

    // A light grey mesh of `kind`.
    platform::render::MeshRenderer& add_mesh(platform::render::MeshKind kind, platform::Vec3 position,
                                             platform::Vec3 scale = {1, 1, 1}) {
        platform::GameObject& o = engine.create_object("Mesh");
        o.transform().set_position(position);
        o.transform().set_local_scale(scale);
        auto& m = o.add_component<platform::render::MeshRenderer>();
        m.mesh = kind;
        m.color = {0.8f, 0.8f, 0.8f, 1};
        return m;
    }

    platform::render::Picture draw() {
        renderer->render();
        return renderer->read_pixels();
    }
};

inline bool near_colour(platform::render::Pixel p, int r, int g, int b, int tolerance = 4) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

}  // namespace render_test
