// UTF-8 encoding of one code point, for turning screen glyphs into the
// bytes a terminal takes.
#pragma once

#include <string>

namespace rt {

// Appends the UTF-8 bytes of `c` (which must be a valid code point).
void append_utf8(std::string& out, char32_t c);

} // namespace rt
