// The code pages of a table's text: every defined byte of each code page
// shows as a glyph that leads back to it, no byte shows as a control
// character, and the language driver ids name their code pages.
#include "dbf/code_page_file.hpp"
#include "dbf/language_driver.hpp"
#include "text/code_pages.hpp"

#include <gtest/gtest.h>

namespace {

using rt::CodePage;
namespace cp = rt::code_pages;

// Page numbers from 0 up to kCodePages are cast to CodePage, so this covers the enumerators only
// while they are numbered from 0 without gaps. A page added inside that range is checked here
// without any change to the test.
TEST(CodePages, EveryDefinedByteRoundTripsAndNoneShowsAsAControl) {
    for (int page = 0; page < rt::kCodePages; ++page) {
        const auto p = static_cast<CodePage>(page);
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int b = 0; b < 256; ++b) {
            const char32_t g = cp::glyph(p, static_cast<std::uint8_t>(b));
            // The three refused ranges are the controls below 0x20, DEL at 0x7F, and the C1
            // controls 0x80 to 0x9F. U+00A0, the no-break space, is the first value allowed again.
            EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << page << " byte " << b;
            // Control bytes and bytes shown as the replacement mark are exempt from the round
            // trip. Their glyph may lead to no byte or to a different one, but not back to the
            // byte itself.
            if (b < 0x20 || b == 0x7F || g == 0xFFFD) {
                // The optional is tested before it is dereferenced, so an empty result passes
                // without being read.
                EXPECT_FALSE(cp::byte_of(p, g) && *cp::byte_of(p, g) == b)
                    << "a control byte cannot be typed";
                continue;
            }
            // Comparing whole optionals makes an empty result fail as well as a wrong byte. It
            // also keeps two defined bytes of one page from sharing a glyph, since byte_of could
            // lead back to only one of them.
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

// The round trip alone would still pass if two letters of a table were swapped, so these fixed
// pairs tie the tables to the real code pages. Byte 0x80, for instance, is a Cyrillic letter in
// Cp866, the euro sign in Cp1252 and a Greek letter in Cp737. The Greek and Cyrillic capitals that
// look like a Latin A are code points of their own and must not be retyped as ASCII.
TEST(CodePages, KnownLetters) {
    for (const Letter& l :
         {Letter{CodePage::Cp850, 0xC7, U'Ã'},       Letter{CodePage::Cp850, 0xE9, U'Ú'},
          Letter{CodePage::Cp860, 0x84, U'ã'},       Letter{CodePage::Cp863, 0x90, U'É'},
          Letter{CodePage::Cp865, 0x9B, U'ø'},       Letter{CodePage::Cp866, 0x80, U'А'},
          Letter{CodePage::Cp852, 0x9D, U'Ł'},       Letter{CodePage::Cp1250, 0xA3, U'Ł'},
          Letter{CodePage::Cp1251, 0xC0, U'А'},      Letter{CodePage::Cp1252, 0x80, U'€'},
          Letter{CodePage::Cp1252, 0x81, U'\uFFFD'}, Letter{CodePage::Cp437, 0xCD, U'═'},
          Letter{CodePage::Cp737, 0x80, U'Α'},       Letter{CodePage::Cp857, 0x9E, U'Ş'},
          Letter{CodePage::Cp861, 0x8D, U'Þ'},       Letter{CodePage::Cp862, 0x80, U'א'},
          Letter{CodePage::Cp864, 0xE0, U'ـ'},       Letter{CodePage::Cp869, 0xA4, U'Α'},
          Letter{CodePage::Cp874, 0xA1, U'ก'},       Letter{CodePage::Cp1253, 0xC1, U'Α'},
          Letter{CodePage::Cp1254, 0xDE, U'Ş'},      Letter{CodePage::Cp1255, 0xE0, U'א'},
          Letter{CodePage::Cp1256, 0xC7, U'ا'},      Letter{CodePage::Cp1257, 0xC0, U'Ą'},
          Letter{CodePage::MacRoman, 0x80, U'Ä'},    Letter{CodePage::MacCyrillic, 0x80, U'А'},
          Letter{CodePage::MacLatin2, 0x81, U'Ā'},   Letter{CodePage::MacGreek, 0xB0, U'Α'}}) {
        // The cast makes the message show a number, as a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(cp::glyph(l.page, l.byte), l.glyph) << static_cast<int>(l.byte);
    }
    EXPECT_FALSE(cp::byte_of(CodePage::Cp437, U'ã'));
    // Byte 0x81 shows as the replacement mark in this page, yet the mark must not be typed back as
    // that byte.
    EXPECT_FALSE(cp::byte_of(CodePage::Cp1252, U'\uFFFD'));
}

// A code page without a table: ASCII as it is, every other byte the
// replacement mark, no letter beyond ASCII typed, and its text kept as it is
// where it stays in that code page and refused where it would go elsewhere.
TEST(CodePages, TheUnknownCodePageKeepsItsBytesAndTakesASCIIOnly) {
    const CodePage unknown = CodePage::Unknown;
    EXPECT_EQ(cp::glyph(unknown, 'A'), U'A');
    // Even without a table, a control byte shows as its picture glyph and not as the replacement
    // mark.
    EXPECT_EQ(cp::glyph(unknown, 0x01), U'☺');
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(cp::glyph(unknown, static_cast<std::uint8_t>(b)), U'\uFFFD') << b;
    EXPECT_EQ(cp::byte_of(unknown, U'a'), std::optional<std::uint8_t>('a'));
    // The replacement mark stands for 128 different bytes here, so there is no single byte it
    // could lead back to.
    for (char32_t c : {U'Ç', U'é', U'€', U'\uFFFD'}) EXPECT_FALSE(cp::byte_of(unknown, c));
    // With the same page on both sides the bytes come back unchanged, even 0x82 and 0xFF, which
    // have no known letter.
    EXPECT_EQ(cp::convert("A\x82\xff", unknown, unknown), std::optional<std::string>("A\x82\xff"));
    // One byte without a known letter refuses the whole text; the convertible A is not returned by
    // itself.
    EXPECT_EQ(cp::convert("A\x82", unknown, CodePage::Cp437), std::nullopt);
    EXPECT_EQ(cp::convert("Caf\x82", CodePage::Cp437, unknown), std::nullopt);
    EXPECT_EQ(cp::convert("Cafe", CodePage::Cp437, unknown), std::optional<std::string>("Cafe"));
}

TEST(CodePages, ATextGoesOverIntoAnotherCodePageOrNotAtAll) {
    // The letter goes through its glyph: 0x82 in Cp437 is é, which is 0xE9 in Cp1252.
    EXPECT_EQ(cp::convert("Caf\x82", CodePage::Cp437, CodePage::Cp1252),
              std::optional<std::string>("Caf\xe9"));
    // Control bytes are carried over as they are, although byte_of does not let them be typed. The
    // literal is split because a hex escape takes every hex digit that follows, so "\x01A" would
    // be the single byte 0x1A.
    EXPECT_EQ(cp::convert("\x01"
                          "A",
                          CodePage::Cp437, CodePage::Cp866),
              std::optional<std::string>("\x01"
                                         "A"));
    // Cp437 has no Ã, so the result is empty rather than a text with a substitute in the middle.
    EXPECT_EQ(cp::convert("P\xc3O", CodePage::Cp1252, CodePage::Cp437), std::nullopt);
}

// Several ids may share a page, as 0x03, 0x57, 0x58 and 0x59 all give Cp1252. Id 0x00 gives Cp437,
// whereas an id of no code page, such as 0xFF, gives Unknown.
TEST(LanguageDriver, IdsNameTheirCodePages) {
    const std::pair<std::uint8_t, CodePage> ids[] = {
        {0x00, CodePage::Cp437},
        {0x01, CodePage::Cp437},
        {0x02, CodePage::Cp850},
        {0x03, CodePage::Cp1252},
        {0x57, CodePage::Cp1252},
        {0x58, CodePage::Cp1252},
        {0x59, CodePage::Cp1252},
        {0x24, CodePage::Cp860},
        {0x64, CodePage::Cp852},
        {0x65, CodePage::Cp866},
        {0x26, CodePage::Cp866},
        {0x66, CodePage::Cp865},
        {0xC8, CodePage::Cp1250},
        {0xC9, CodePage::Cp1251},
        {0x1C, CodePage::Cp863},
        {0x10, CodePage::Cp850},
        {0x04, CodePage::MacRoman},
        {0x50, CodePage::Cp874},
        {0x67, CodePage::Cp861},
        {0x6A, CodePage::Cp737},
        {0x86, CodePage::Cp737},
        {0x6B, CodePage::Cp857},
        {0x88, CodePage::Cp857},
        {0x7C, CodePage::Cp874},
        {0x7D, CodePage::Cp1255},
        {0x7E, CodePage::Cp1256},
        {0x96, CodePage::MacCyrillic},
        {0x97, CodePage::MacLatin2},
        {0x98, CodePage::MacGreek},
        {0xCA, CodePage::Cp1254},
        {0xCB, CodePage::Cp1253},
        {0xCC, CodePage::Cp1257},
        // Two bytes a letter, code pages without a table, ids of none.
        {0x13, CodePage::Unknown},
        {0x4D, CodePage::Unknown},
        {0x68, CodePage::Unknown},
        {0x69, CodePage::Unknown},
        {0x7B, CodePage::Unknown},
        {0xF0, CodePage::Unknown},
        {0x05, CodePage::Unknown},
        {0xFF, CodePage::Unknown}};
    for (const auto& [id, page] : ids)
        EXPECT_EQ(rt::dbf::code_page_of_language_driver(id), page) << int(id);
}

// What a code-page file beside a table may say, and the code page it names.
TEST(CodePageFile, NamesInTheFormsWritersUse) {
    // The number decides, with or without a prefix, and blanks, line ends or a UTF-8 byte order
    // mark around it do not matter. It must stand alone and be written plainly: two numbers, a
    // hyphen with no prefix before it, or leading zeros give Unknown.
    const std::pair<const char*, CodePage> named[] = {
        {"1252", CodePage::Cp1252},
        {"CP1252", CodePage::Cp1252},
        {"cp1252\r\n", CodePage::Cp1252},
        {"ANSI 1252", CodePage::Cp1252},
        {"windows-1252", CodePage::Cp1252},
        {"\xEF\xBB\xBFWindows-1252\n", CodePage::Cp1252},
        {"  1254 ", CodePage::Cp1254},
        {"CP 1253", CodePage::Cp1253},
        {"OEM 850", CodePage::Cp850},
        {"IBM850", CodePage::Cp850},
        {"437", CodePage::Cp437},
        {"866", CodePage::Cp866},
        {"10000", CodePage::MacRoman},
        {"10007", CodePage::MacCyrillic},
        // What a byte a letter cannot hold, whichever machine's, or nothing known.
        {"UTF-8", CodePage::Unknown},
        {"utf8", CodePage::Unknown},
        {"65001", CodePage::Unknown},
        {"OEM", CodePage::Unknown},
        {"ANSI", CodePage::Unknown},
        {"932", CodePage::Unknown},
        {"CP936", CodePage::Unknown},
        {"ISO-8859-1", CodePage::Unknown},
        {"88591", CodePage::Unknown},
        {"1252 1251", CodePage::Unknown},
        {"", CodePage::Unknown},
        {"CP", CodePage::Unknown},
        {"-1252", CodePage::Unknown},
        {"0001252", CodePage::Unknown}};
    // The quotes in the message make an empty text or outer blanks visible when a case fails.
    for (const auto& [text, page] : named)
        EXPECT_EQ(rt::dbf::code_page_named(text), page) << '"' << text << '"';
}

} // namespace
