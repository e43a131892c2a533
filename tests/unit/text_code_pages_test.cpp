// The code pages of a table's text: every defined byte of each code page
// shows as a glyph that leads back to it, no byte shows as a control
// character, and the language driver ids name their code pages.
#include "dbf/language_driver.hpp"
#include "text/code_pages.hpp"

#include <gtest/gtest.h>

namespace {

using rt::CodePage;
namespace cp = rt::code_pages;

// Takes each byte of each page to its glyph and back. As every defined byte must return as itself,
// no two of them in a page can share a glyph.
TEST(CodePages, EveryDefinedByteRoundTripsAndNoneShowsAsAControl) {
    for (int page = 0; page < rt::kCodePages; ++page) {
        const auto p = static_cast<CodePage>(page);
        for (int b = 0; b < 256; ++b) {
            const char32_t g = cp::glyph(p, static_cast<std::uint8_t>(b));
            // Besides the codes below 0x20, this rules out 0x7F and the C1 controls up to 0x9F.
            EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << page << " byte " << b;
            // Control bytes and bytes the page leaves undefined, shown as U+FFFD, are exempt from
            // the round trip: byte_of may give nothing or another byte, but not this one.
            if (b < 0x20 || b == 0x7F || g == 0xFFFD) {
                EXPECT_FALSE(cp::byte_of(p, g) && *cp::byte_of(p, g) == b)
                    << "a control byte cannot be typed";
                continue;
            }
            EXPECT_EQ(cp::byte_of(p, g), std::optional<std::uint8_t>(static_cast<std::uint8_t>(b)))
                << page << " byte " << b;
        }
    }
}

struct Letter {
    CodePage page;
    std::uint8_t byte;
    char32_t glyph;
};

// The same letter sits at different bytes in different pages: 'Ł' is 0x9D in Cp852 but 0xA3 in
// Cp1250.
TEST(CodePages, KnownLetters) {
    for (const Letter& l :
         {Letter{CodePage::Cp850, 0xC7, U'Ã'}, Letter{CodePage::Cp850, 0xE9, U'Ú'},
          Letter{CodePage::Cp860, 0x84, U'ã'}, Letter{CodePage::Cp863, 0x90, U'É'},
          Letter{CodePage::Cp865, 0x9B, U'ø'}, Letter{CodePage::Cp866, 0x80, U'А'},
          Letter{CodePage::Cp852, 0x9D, U'Ł'}, Letter{CodePage::Cp1250, 0xA3, U'Ł'},
          Letter{CodePage::Cp1251, 0xC0, U'А'}, Letter{CodePage::Cp1252, 0x80, U'€'},
          Letter{CodePage::Cp1252, 0x81, U'\uFFFD'}, Letter{CodePage::Cp437, 0xCD, U'═'}}) {
        EXPECT_EQ(cp::glyph(l.page, l.byte), l.glyph) << static_cast<int>(l.byte);
    }
    EXPECT_FALSE(cp::byte_of(CodePage::Cp437, U'ã'));
    // U+FFFD is what the undefined byte 0x81 shows as, yet it must not lead back to a byte.
    EXPECT_FALSE(cp::byte_of(CodePage::Cp1252, U'\uFFFD'));
}

TEST(CodePages, ATextGoesOverIntoAnotherCodePageOrNotAtAll) {
    // Byte 0x82 is 'é' in Cp437, and 'é' is 0xE9 in Cp1252.
    EXPECT_EQ(cp::convert("Caf\x82", CodePage::Cp437, CodePage::Cp1252),
              std::optional<std::string>("Caf\xe9"));
    // A control byte passes through unchanged. The literal is split because "\x01A" would be read
    // as one longer hex escape.
    EXPECT_EQ(cp::convert("\x01"
                          "A",
                          CodePage::Cp437, CodePage::Cp866),
              std::optional<std::string>("\x01"
                                         "A"));
    // 0xC3 is 'Ã', which Cp437 lacks; one such letter voids the whole text instead of leaving a
    // substitute in it.
    EXPECT_EQ(cp::convert("P\xc3O", CodePage::Cp1252, CodePage::Cp437), std::nullopt);
}

TEST(LanguageDriver, IdsNameTheirCodePages) {
    // Several ids may share a page, and 0x00, 0x7B and 0xFF give Cp437 just as 0x01 does.
    const std::pair<std::uint8_t, CodePage> ids[] = {
        {0x00, CodePage::Cp437},  {0x01, CodePage::Cp437},  {0x02, CodePage::Cp850},
        {0x03, CodePage::Cp1252}, {0x57, CodePage::Cp1252}, {0x58, CodePage::Cp1252},
        {0x59, CodePage::Cp1252}, {0x24, CodePage::Cp860},  {0x64, CodePage::Cp852},
        {0x65, CodePage::Cp866},  {0x26, CodePage::Cp866},  {0x66, CodePage::Cp865},
        {0xC8, CodePage::Cp1250}, {0xC9, CodePage::Cp1251}, {0x1C, CodePage::Cp863},
        {0x10, CodePage::Cp850},  {0x7B, CodePage::Cp437},  {0xFF, CodePage::Cp437}};
    for (const auto& [id, page] : ids)
        EXPECT_EQ(rt::dbf::code_page_of_language_driver(id), page) << int(id);
}

} // namespace
