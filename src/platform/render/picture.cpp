/*
 * Looks up single pixels of a frame and writes the whole frame out as a PNG, with an empty picture
 * handled first in both.
 */
#include "platform/render/picture.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/services/log.hpp"

namespace platform::render {

Pixel Picture::at(int x, int y) const {
    // With a width of 0 the clamp below would get -1 as its upper bound, which std::clamp leaves
    // undefined.
    if (empty()) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

bool Picture::save_png(const std::filesystem::path& file) const {
    if (empty()) {
        log::error("Screenshot {}: nothing was rendered", file.string());
        return false;
    }
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    // Flip rows by passing the last row with a negative stride.
    const auto* last_row = reinterpret_cast<const unsigned char*>(&pixels[std::size_t(height - 1) * std::size_t(width)]);
    // At 1280 pixels wide the stride is -5120 bytes, stepping from the top row back to pixels[0].
    if (!stbi_write_png(file.string().c_str(), width, height, 4, last_row, -width * 4)) {
        log::error("Screenshot {}: the file cannot be written", file.string());
        return false;
    }
    return true;
}

}  // namespace platform::render
