/*
 * Packs the glyphs of one font into a single-channel image and turns text into the code points
 * that look them up. The constructor does all the FreeType work and releases the library again, so
 * later calls read only the stored pixels and metrics. decode_utf8() yields code points and
 * glyph() maps each to its place in the atlas, both falling back to '?'.
 */
#include "platform/render/font_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>

#include "platform/runtime/assets.hpp"
#include "platform/services/log.hpp"

namespace platform::render::detail {

namespace {
constexpr const char* system_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An installed game carries its own copy of the font in its content folder; a build-tree run
// uses the system's.
std::string font_file_path() {
    std::error_code ec;
    const auto own = Assets::resolve("fonts/DejaVuSans.ttf");
    // With the error code passed in, a failed lookup counts as no file instead of throwing.
    return std::filesystem::is_regular_file(own, ec) ? own.string() : system_font_file;
}
constexpr int padding = 2;      // between glyphs, so filtering never bleeds
// Beyond Latin-1: dashes, quotes, bullet, ellipsis, euro, trade mark.
constexpr char32_t extra_codes[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};
}  // namespace

FontAtlas::FontAtlas() : pixels_(std::size_t(atlas_width) * atlas_height, 0) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        log::warning("Text cannot be drawn: FreeType does not start");
        // Leaving early keeps has_font_ false, the pixels zero and the line metrics at their
        // defaults.
        return;
    }
    const std::string font_file = font_file_path();
    if (FT_New_Face(library, font_file.c_str(), 0, &face) != 0) {
        log::warning("Text cannot be drawn: the font {} cannot be read", font_file);
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, base_size);
    // FreeType gives these metrics in 1/64 pixel, so 4800 would be 75 pixels.
    line_height_ = float(face->size->metrics.height) / 64.0f;
    ascender_ = float(face->size->metrics.ascender) / 64.0f;

    // A clear border round every glyph, the atlas's edges too, so filtering never reads a
    // neighbour's texels or repeats a glyph's own edge.
    int pen_x = padding, pen_y = padding, row_height = 0;
    std::vector<char32_t> codes;
    // Codes 127 to 159 are control characters with nothing to draw.
    for (char32_t code = 32; code < 256; ++code)
        if (code < 127 || code >= 160) codes.push_back(code);
    codes.insert(codes.end(), std::begin(extra_codes), std::end(extra_codes));
    for (char32_t code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const int w = int(slot->bitmap.width), h = int(slot->bitmap.rows);
        // Starts a new row below the tallest glyph of this one: at pen_x 990 a glyph 40 wide needs
        // 990 + 40 + 2 = 1032, over 1024.
        if (pen_x + w + padding > atlas_width) {
            pen_x = padding;
            pen_y += row_height + padding;
            row_height = 0;
        }
        // Once the atlas is full, the remaining codes stay absent and draw as '?'; Latin-1 comes
        // first in the list, so the extra codes are the first to go.
        if (pen_y + h > atlas_height) break;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels_[std::size_t(pen_y + y) * atlas_width + std::size_t(pen_x + x)] =
                    slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        // The reference into extra_glyphs_ holds only until the next emplace_back, so it must not
        // outlive this pass of the loop.
        Glyph& g = code < glyphs_.size() ? glyphs_[code] : extra_glyphs_.emplace_back(code, Glyph{}).second;
        g.size = {float(w), float(h)};
        g.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
        g.advance = float(slot->advance.x) / 64.0f;
        g.uv_min = {float(pen_x) / atlas_width, float(pen_y) / atlas_height};
        g.uv_max = {float(pen_x + w) / atlas_width, float(pen_y + h) / atlas_height};
        // Set for a space too: its bitmap may be empty, but its advance still moves the pen.
        g.present = true;
        pen_x += w + padding;
        row_height = std::max(row_height, h);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    has_font_ = true;
}

const Glyph& FontAtlas::glyph(char32_t code) const {
    if (code < glyphs_.size()) {
        if (glyphs_[code].present) return glyphs_[code];
    } else {
        for (const auto& [extra, g] : extra_glyphs_)
            if (extra == code) return g;
    }
    // If '?' itself was not loaded, this is an empty glyph with no size or advance.
    return glyphs_['?'];
}

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte tell how many continuation bytes follow; -1 marks a
        // byte that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte. For E2 82 AC, extra is 2 and the mask 0x0F, so
        // code runs 0x2, 0x82, 0x20AC, the euro.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + std::size_t(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back('?');
            // Skips only the first byte, so a valid character right after a broken sequence is
            // still read. E2 82 at the end of the text gives two '?'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace platform::render::detail
