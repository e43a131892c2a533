// The language driver ids by code page.
#include "dbf/language_driver.hpp"

#include <array>
#include <utility>

namespace rt::dbf {

namespace {
using C = CodePage;
// clang-format off
constexpr std::array<std::pair<std::uint8_t, CodePage>, 69> kDrivers = {{
    {0x00, C::Cp437},        // no code page declared
    {0x01, C::Cp437},        // US MS-DOS
    {0x02, C::Cp850},        // international MS-DOS
    {0x03, C::Cp1252},       // Windows ANSI
    {0x04, C::MacRoman},     // standard Macintosh
    {0x08, C::Cp865},        // Danish OEM
    {0x09, C::Cp437},        // Dutch OEM
    {0x0A, C::Cp850},        // Dutch OEM, secondary
    {0x0B, C::Cp437},        // Finnish OEM
    {0x0D, C::Cp437},        // French OEM
    {0x0E, C::Cp850},        // French OEM, secondary
    {0x0F, C::Cp437},        // German OEM
    {0x10, C::Cp850},        // German OEM, secondary
    {0x11, C::Cp437},        // Italian OEM
    {0x12, C::Cp850},        // Italian OEM, secondary
    {0x13, C::Unknown},      // Japanese Shift-JIS (932, two bytes a letter)
    {0x14, C::Cp850},        // Spanish OEM, secondary
    {0x15, C::Cp437},        // Swedish OEM
    {0x16, C::Cp850},        // Swedish OEM, secondary
    {0x17, C::Cp865},        // Norwegian OEM
    {0x18, C::Cp437},        // Spanish OEM
    {0x19, C::Cp437},        // English OEM (Britain)
    {0x1A, C::Cp850},        // English OEM (Britain), secondary
    {0x1B, C::Cp437},        // English OEM (US)
    {0x1C, C::Cp863},        // French OEM (Canada)
    {0x1D, C::Cp850},        // French OEM, secondary
    {0x1F, C::Cp852},        // Czech OEM
    {0x22, C::Cp852},        // Hungarian OEM
    {0x23, C::Cp852},        // Polish OEM
    {0x24, C::Cp860},        // Portuguese OEM
    {0x25, C::Cp850},        // Portuguese OEM, secondary
    {0x26, C::Cp866},        // Russian OEM
    {0x37, C::Cp850},        // English OEM (US), secondary
    {0x40, C::Cp852},        // Romanian OEM
    {0x4D, C::Unknown},      // Chinese GBK (936)
    {0x4E, C::Unknown},      // Korean (949)
    {0x4F, C::Unknown},      // Chinese Big 5 (950)
    {0x50, C::Cp874},        // Thai
    {0x57, C::Cp1252},       // ANSI
    {0x58, C::Cp1252},       // Western European ANSI
    {0x59, C::Cp1252},       // Spanish ANSI
    {0x64, C::Cp852},        // Eastern European MS-DOS
    {0x65, C::Cp866},        // Russian MS-DOS
    {0x66, C::Cp865},        // Nordic MS-DOS
    {0x67, C::Cp861},        // Icelandic MS-DOS
    {0x68, C::Unknown},      // Kamenicky (Czech) MS-DOS (895)
    {0x69, C::Unknown},      // Mazovia (Polish) MS-DOS (620)
    {0x6A, C::Cp737},        // Greek MS-DOS
    {0x6B, C::Cp857},        // Turkish MS-DOS
    {0x6C, C::Cp863},        // French-Canadian MS-DOS
    {0x78, C::Unknown},      // Traditional Chinese Windows (950)
    {0x79, C::Unknown},      // Korean Windows (949)
    {0x7A, C::Unknown},      // Simplified Chinese Windows (936)
    {0x7B, C::Unknown},      // Japanese Windows (932)
    {0x7C, C::Cp874},        // Thai Windows
    {0x7D, C::Cp1255},       // Hebrew Windows
    {0x7E, C::Cp1256},       // Arabic Windows
    {0x86, C::Cp737},        // Greek OEM
    {0x87, C::Cp852},        // Slovenian OEM
    {0x88, C::Cp857},        // Turkish OEM
    {0x96, C::MacCyrillic},  // Russian Macintosh
    {0x97, C::MacLatin2},    // Eastern European Macintosh
    {0x98, C::MacGreek},     // Greek Macintosh
    {0xC8, C::Cp1250},       // Eastern European Windows
    {0xC9, C::Cp1251},       // Russian Windows
    {0xCA, C::Cp1254},       // Turkish Windows
    {0xCB, C::Cp1253},       // Greek Windows
    {0xCC, C::Cp1257},       // Baltic Windows
    {0xF0, C::Unknown},      // UTF-8 (several bytes a letter)
}};
// clang-format on
} // namespace

CodePage code_page_of_language_driver(std::uint8_t id) {
    for (const auto& [driver, page] : kDrivers)
        if (driver == id) return page;
    return CodePage::Unknown;
}

} // namespace rt::dbf
