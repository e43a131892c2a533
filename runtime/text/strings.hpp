// Text functions of the runtime on byte strings (ASCII is the same in every
// code page a string may be in).
#pragma once

#include "vm/value.hpp"

#include <string>
#include <string_view>

namespace rt {

// Centres `s` in `width`: half the free width (rounded down) before it, the
// rest after it; a longer text is cut on the right. `fill` pads.
std::string PADC(std::string_view s, int width, char fill = ' ');
std::string PADL(std::string_view s, int width, char fill = ' ');
std::string REPLICATE(std::string_view s, int count);
// A number as the shortest text: no blanks, its decimals as it has them.
std::string HB_NTOS(const Number& n);
std::string UPPER(std::string_view s); // ASCII letters only, as the runtime's CP437 table
std::string ALLTRIM(std::string_view s);

// STR(n, width, decimals): right-aligned in `width`, rounded half away from
// zero, asterisks of the whole width when too wide. A width below 1 means
// the number's own width, as STR(n).
std::string STR(const Number& n, int width, int decimals);
// STR(n): in the number's own width and decimals; a number without a width
// takes 10 integer positions (20 when 10 cannot hold it), plus "." and its
// decimals. This is the default display form of a number.
std::string STR(const Number& n);

} // namespace rt
