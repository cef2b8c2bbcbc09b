// A rendered frame read back from the GPU: 8-bit RGBA pixels, rows from the bottom up, so
// (x, y) is in the same pixel space as the UI and Camera::world_to_screen_point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform::render {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float brightness() const { return (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f; }
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // width × height, bottom row first

    bool empty() const { return pixels.empty(); }
    // Clamped to the picture's edges.
    Pixel at(int x, int y) const;
    // Writes a PNG (top row first, as image files go); false and a logged error on failure.
    bool save_png(const std::filesystem::path& file) const;
};

}  // namespace platform::render
