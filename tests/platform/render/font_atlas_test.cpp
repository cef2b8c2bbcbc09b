// The UI font: text decoding and which characters the glyph atlas holds.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/render/font_atlas.hpp"

using platform::render::detail::decode_utf8;
using platform::render::detail::FontAtlas;

namespace {

TEST(FontText, Utf8DecodesAndBrokenBytesReadAsQuestionMarks) {
    // The bytes c3 a9 carry the bits 00011 and 101001, which join to 0xE9; e2 80 a6 join likewise
    // to 0x2026.
    EXPECT_EQ(decode_utf8("Axe \xc3\xa9t\xc3\xa9\xe2\x80\xa6"),
              (std::vector<char32_t>{'A', 'x', 'e', ' ', 0xE9, 't', 0xE9, 0x2026}));
    EXPECT_EQ(decode_utf8("a\xffz"), (std::vector<char32_t>{'a', '?', 'z'}));
    // Each byte of the unfinished sequence gives its own mark, so two bytes give two.
    EXPECT_EQ(decode_utf8("\xe2\x80"), (std::vector<char32_t>{'?', '?'})) << "cut short at the end";
    // The literal is split because a hex escape takes in every hex digit after it, the a included.
    EXPECT_EQ(decode_utf8("\xe2" "a"), (std::vector<char32_t>{'?', 'a'})) << "continuation missing";
}

TEST(FontText, AtlasHoldsLatinOneAndCommonPunctuationAndFallsBackToQuestionMark) {
    const FontAtlas atlas;
    ASSERT_TRUE(atlas.has_font());
    const auto& question = atlas.glyph('?');
    for (char32_t code : {char32_t('A'), char32_t(0xE9), char32_t(0x2026), char32_t(0x20AC)}) {
        const auto& g = atlas.glyph(code);
        EXPECT_TRUE(g.present) << std::hex << std::uint32_t(code);
        // A missing character yields the question mark's own glyph object, so comparing addresses
        // tells a real glyph from the fallback.
        EXPECT_NE(&g, &question) << std::hex << std::uint32_t(code);
        EXPECT_GT(g.advance, 0);
    }
    EXPECT_EQ(&atlas.glyph(0x4E2D), &question);  // no CJK in the atlas
    EXPECT_GT(atlas.glyph(' ').advance, 0);
}

}  // namespace
