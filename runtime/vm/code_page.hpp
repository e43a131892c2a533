// The code pages text of the runtime may be in. The runtime's own text (the
// program's literals, its messages, the separators) is code page 437; a
// table's text fields are in the code page the table declares. A string
// value carries its code page, so that its bytes are shown and typed into
// as the letters they stand for, and written back unchanged.
#pragma once

#include <cstdint>

namespace rt {

// The single-byte code pages a table may be in, every one with ASCII as its
// lower half: the DOS code pages, the Windows ones and the Macintosh ones of
// the language drivers; the order from Cp850 on is that of the generated
// tables (tools/code_page_tables.py). Unknown is the code page of a table
// that declares one the runtime has no table for (a double-byte one, or one
// named beside the table that a byte per letter cannot hold): its bytes
// 0x80-0xFF are kept as they are, shown as the replacement mark, and no
// letter beyond ASCII can be typed into it.
enum class CodePage : std::uint8_t {
    Cp437,
    Cp850,
    Cp852,
    Cp860,
    Cp863,
    Cp865,
    Cp866,
    Cp1250,
    Cp1251,
    Cp1252,
    Cp737,
    Cp857,
    Cp861,
    Cp862,
    Cp864,
    Cp869,
    Cp874,
    Cp1253,
    Cp1254,
    Cp1255,
    Cp1256,
    Cp1257,
    MacRoman,
    MacCyrillic,
    MacLatin2,
    MacGreek,
    Unknown
};

// The code pages with a table of glyphs: all but Unknown.
inline constexpr int kCodePages = 26;

} // namespace rt
