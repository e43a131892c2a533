// The glyphs of text in each code page and the bytes of typed characters.
// The lower half of every code page is ASCII, shown as code page 437 shows
// it: the control bytes 0x00-0x1F and 0x7F as their pictures, so that no
// byte of any text ever reaches a terminal as a control character. Code page
// 437 is exactly text/cp437; the others take their upper halves from the
// generated tables, and a byte they leave undefined shows as U+FFFD, as does
// every byte of the upper half of the Unknown code page.
#pragma once

#include "vm/code_page.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt::code_pages {

// The glyph that shows byte b of a text in code page cp.
char32_t glyph(CodePage cp, std::uint8_t b);
// The byte that stands for character c in code page cp: a printable byte
// (0x20 and up, not 0x7F), or nothing when the code page has none for it.
std::optional<std::uint8_t> byte_of(CodePage cp, char32_t c);
// A text of code page `from` in code page `to`, or nothing when `to` lacks
// one of its letters. Control bytes stay as they are.
std::optional<std::string> convert(std::string_view text, CodePage from, CodePage to);

} // namespace rt::code_pages
