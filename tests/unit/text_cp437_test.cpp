// The CP437 glyph table: every byte reads back from its glyph, box drawing
// reaches the terminal as the right characters, and no byte ever turns into
// a terminal control character.
#include "text/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace rt::cp437;

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
    // NUL shows as a blank, which reads back as the blank byte: the one
    // byte whose glyph is shared.
    EXPECT_EQ(to_unicode(0x00), U' ');
    EXPECT_EQ(from_unicode(U' '), std::uint8_t{0x20});
    for (int b = 0x01; b <= 0xFF; ++b) {
        auto back = from_unicode(to_unicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, b) << "byte " << b;
    }
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},      {0x1B, U'←'}, {0x1F, U'▼'},
        {0x41, U'A'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'},      {0xB3, U'│'}, {0xC4, U'─'},
        {0xCD, U'═'}, {0xCF, U'╧'}, {0xD1, U'╤'}, {0xDB, U'█'},      {0xE1, U'ß'}, {0xE6, U'µ'},
        {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(to_unicode(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, BoxCharactersAsUtf8) {
    EXPECT_EQ(to_utf8("\xCD\xD1\xCD"), "═╤═");
    EXPECT_EQ(to_utf8(" \xB3 "), " │ ");
    EXPECT_EQ(to_utf8("\xCD\xCF\xCD"), "═╧═");
    EXPECT_EQ(from_utf8("═╤│╧"), "\xCD\xD1\xB3\xCF");
}

TEST(Cp437, NoByteBecomesAControlCharacter) {
    for (int b = 0; b <= 0xFF; ++b) {
        std::string out = to_utf8(std::string(1, static_cast<char>(b)));
        for (unsigned char u : out) { EXPECT_FALSE(u < 0x20 || u == 0x7F) << "byte " << b; }
        // Nor a C1 control, U+0080-U+009F, encoded C2 80 to C2 9F.
        if (out.size() == 2 && static_cast<unsigned char>(out[0]) == 0xC2) {
            EXPECT_GE(static_cast<unsigned char>(out[1]), 0xA0) << "byte " << b;
        }
    }
}

TEST(Cp437, ControlCharactersAreNotGlyphs) {
    for (char32_t c = 0; c < 0x20; ++c) EXPECT_FALSE(from_unicode(c).has_value()) << int(c);
    EXPECT_FALSE(from_unicode(0x7F).has_value());
    EXPECT_FALSE(from_unicode(U'€').has_value());
    EXPECT_FALSE(from_unicode(0x1F600).has_value());
}

TEST(Cp437, LookAlikesReadBackToTheirByte) {
    EXPECT_EQ(from_unicode(U'\u03B2'), std::uint8_t{0xE1}); // beta: sharp s
    EXPECT_EQ(from_unicode(U'\u03BC'), std::uint8_t{0xE6}); // mu: micro sign
    EXPECT_EQ(from_unicode(U'\u2126'), std::uint8_t{0xEA}); // ohm sign: omega
}

TEST(Cp437, Utf8RoundTripOfEveryByte) {
    std::string all;
    for (int b = 1; b <= 0xFF; ++b) all += static_cast<char>(b);
    EXPECT_EQ(from_utf8(to_utf8(all)), all);
}

TEST(Cp437, Utf8WithoutAGlyphOrMalformedBecomesQuestionMarks) {
    EXPECT_EQ(from_utf8("a€b"), "a?b");
    EXPECT_EQ(from_utf8("a\nb"), "a?b");
    EXPECT_EQ(from_utf8("\xFF"
                        "x"),
              "?x");                          // not a lead byte
    EXPECT_EQ(from_utf8("x\xE2\x95"), "x??"); // cut short
    EXPECT_EQ(from_utf8("\xC0\xA0"
                        "a"),
              "?a");                           // overlong blank
    EXPECT_EQ(from_utf8("\xED\xA0\x80"), "?"); // a surrogate
}

} // namespace
