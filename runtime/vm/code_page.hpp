// The code pages text of the runtime may be in. The runtime's own text (the
// program's literals, its messages, the separators) is code page 437; a
// table's text fields are in the code page the table declares. A string
// value carries its code page, so that its bytes are shown and typed into
// as the letters they stand for, and written back unchanged.
#pragma once

#include <cstdint>

namespace rt {

// The DOS code pages 437, 850, 852, 860, 863, 865, 866 and the Windows code
// pages 1250, 1251, 1252: every one has ASCII as its lower half.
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
    Cp1252
};

inline constexpr int kCodePages = 10;

} // namespace rt
