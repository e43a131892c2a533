// Code page 437: every byte has its glyph, the control range 0x00-0x1F and
// 0x7F included (they show as the console shows them: smileys, arrows, the
// house), so that no byte of the screen ever reaches a terminal raw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::cp437 {

// The Unicode code point that shows byte b.
char32_t to_unicode(std::uint8_t b);
// The byte whose glyph is c, or nothing when code page 437 has no such glyph.
// Plain ASCII maps to itself (0x20-0x7E).
std::optional<std::uint8_t> from_unicode(char32_t c);
// A CP437 text as UTF-8, byte by byte through to_unicode.
std::string to_utf8(std::string_view cp437);
// Lines of CP437 text as UTF-8 for a terminal: each line through to_utf8,
// the '\n' between them kept as line breaks (every other control byte
// shows as its picture).
std::string lines_to_utf8(std::string_view cp437);
// A UTF-8 text as CP437; characters without a CP437 glyph become '?'.
std::string from_utf8(std::string_view utf8);

} // namespace rt::cp437
