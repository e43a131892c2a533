// Glyphs by code page. The reverse lookup searches the 128 glyphs of the
// upper half: it runs once per typed character, never per cell.
#include "text/code_pages.hpp"

#include "text/code_page_tables.hpp"
#include "text/cp437.hpp"

#include <string>

namespace rt::code_pages {

namespace {
const std::array<char16_t, 128>& upper_half(CodePage cp) {
    // The table has no row for Cp437, so callers must handle that page first; here it would wrap
    // the index far out of range.
    return kUpperHalves[static_cast<std::size_t>(cp) - 1];
}
} // namespace

char32_t glyph(CodePage cp, std::uint8_t b) {
    if (cp == CodePage::Cp437 || b < 0x80) return cp437::to_unicode(b);
    if (cp == CodePage::Unknown) return 0xFFFD;
    return upper_half(cp)[b - 0x80];
}

std::optional<std::uint8_t> byte_of(CodePage cp, char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    if (cp == CodePage::Cp437) {
        const auto b = cp437::from_unicode(c);
        if (b && *b >= 0x80) return b;
        return std::nullopt;
    }
    // No byte is written on a guess: a code page without a table takes
    // ASCII only.
    if (c == 0xFFFD || cp == CodePage::Unknown) return std::nullopt;
    const auto& half = upper_half(cp);
    for (std::size_t i = 0; i < half.size(); ++i)
        if (half[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::optional<std::string> convert(std::string_view text, CodePage from, CodePage to) {
    std::string out(text);
    if (from == to) return out;
    for (char& ch : out) {
        const auto b = static_cast<std::uint8_t>(ch);
        // Needed for control bytes too: byte_of refuses them, so a line break would fail the whole
        // text.
        if (b < 0x80) continue;
        const auto mapped = byte_of(to, glyph(from, b));
        if (!mapped) return std::nullopt;
        ch = static_cast<char>(*mapped);
    }
    return out;
}

} // namespace rt::code_pages
