// Internal to the render module: the UI font (DejaVu Sans) rasterised once by FreeType into a
// single-channel glyph atlas.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform::render::detail {

struct Glyph {
    Vec2 size;     // pixels at the atlas' base size
    Vec2 bearing;  // from the pen position to the glyph's top left corner, y up
    float advance = 0;
    Vec2 uv_min, uv_max;  // uv_min is the top left corner
    bool present = false;
};

class FontAtlas {
public:
    static constexpr int base_size = 64;  // pixel height glyphs are rasterised at
    static constexpr int atlas_width = 1024;
    static constexpr int atlas_height = 1024;

    // Loads the font; without it the atlas stays empty and text is skipped.
    FontAtlas();

    bool has_font() const { return has_font_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Glyphs for Latin-1 and the common punctuation beyond it (dashes, quotes, ellipsis, euro);
    // others draw as '?'.
    const Glyph& glyph(char32_t code) const;
    float line_height() const { return line_height_; }  // at base size
    float ascender() const { return ascender_; }

private:
    std::vector<std::uint8_t> pixels_;
    std::array<Glyph, 256> glyphs_{};
    std::vector<std::pair<char32_t, Glyph>> extra_glyphs_;
    float line_height_ = base_size * 1.17f;
    float ascender_ = base_size * 0.93f;
    bool has_font_ = false;
};

// Splits UTF-8 into code points; malformed bytes read as '?'.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace platform::render::detail
