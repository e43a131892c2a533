// The language driver byte of a table header (offset 29) and the code page
// it names. The ids are those the format's descriptions list for the code
// pages the runtime knows: the plain ones (0x01 code page 437, 0x02 850,
// 0x03 1252, 0x64 852, 0x65 866, 0x66 865, 0x6C 863, 0xC8 1250, 0xC9 1251),
// the national DOS ones that name one of these (German, French, Portuguese,
// Nordic, Czech, Polish, Russian, ...), and 0x57-0x59 for 1252. No id (0x00)
// and an id that names another code page read as code page 437, as the
// runtime's own tables are written.
#pragma once

#include "vm/code_page.hpp"

#include <cstdint>

namespace rt::dbf {

CodePage code_page_of_language_driver(std::uint8_t id);

} // namespace rt::dbf
