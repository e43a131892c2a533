// The generated glyph tables of the code pages beside code page 437 (see
// tools/code_page_tables.py, which made code_page_tables.cpp).
#pragma once

#include "vm/code_page.hpp"

#include <array>

namespace rt::code_pages {

// kUpperHalves[cp - 1][b - 0x80]: the glyph of byte b >= 0x80 in code page cp
// (Cp850 and on); U+FFFD for a byte the code page leaves undefined.
extern const std::array<std::array<char16_t, 128>, kCodePages - 1> kUpperHalves;

} // namespace rt::code_pages
