// The language driver byte of a table header (offset 29) and the code page
// it names. The ids are those the format's descriptions list: the plain
// ones of each code page (0x01 code page 437, 0x02 850, 0x03 1252, 0x64 852,
// 0x65 866, 0xC8 1250, 0xCA 1254, ...), the national DOS ones that name one
// of them (German, French, Portuguese, Nordic, Czech, Polish, Russian, ...),
// 0x57-0x59 for 1252, and the Macintosh ones. No id (0x00) is code page 437,
// as the runtime's own tables are written (a table that declares none may
// name its code page in a file beside it: table_code_page). An id of a code
// page of two bytes a letter, of one without a table, or of none in the
// list is the Unknown code page: nothing is read or written on a guess.
#pragma once

#include "vm/code_page.hpp"

#include <cstdint>

namespace rt::dbf {

CodePage code_page_of_language_driver(std::uint8_t id);

} // namespace rt::dbf
