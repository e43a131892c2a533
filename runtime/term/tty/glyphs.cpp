// The glyphs: made from the character, the glyph set and the terminal's
// line-drawing pairs.
#include "term/tty/glyphs.hpp"

#include "text/utf8.hpp"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace rt::tty {

namespace {

// The VT100 line-drawing letter of a character, or 0.
char line_drawing_letter(char32_t c) {
    // Double and mixed lines fold onto the single-line letter, so '╬', '╪' and '┼' all give 'n'.
    // Each letter returned is ASCII, which lets make() index the 128 entries of drawn_ with it
    // unchecked. The 0 of the default sends make() on to the locale or UTF-8 branch.
    switch (c) {
    case U'─':
    case U'═': return 'q';
    case U'│':
    case U'║': return 'x';
    case U'┌':
    case U'╒':
    case U'╓':
    case U'╔': return 'l';
    case U'┐':
    case U'╕':
    case U'╖':
    case U'╗': return 'k';
    case U'└':
    case U'╘':
    case U'╙':
    case U'╚': return 'm';
    case U'┘':
    case U'╛':
    case U'╜':
    case U'╝': return 'j';
    case U'├':
    case U'╞':
    case U'╟':
    case U'╠': return 't';
    case U'┤':
    case U'╡':
    case U'╢':
    case U'╣': return 'u';
    case U'┬':
    case U'╤':
    case U'╥':
    case U'╦': return 'w';
    case U'┴':
    case U'╧':
    case U'╨':
    case U'╩': return 'v';
    case U'┼':
    case U'╪':
    case U'╫':
    case U'╬': return 'n';
    case U'░': return 'h';
    case U'▒':
    case U'▓': return 'a';
    case U'█': return '0';
    case U'°': return 'f';
    case U'±': return 'g';
    case U'∙':
    case U'·': return '~';
    case U'≤': return 'y';
    case U'≥': return 'z';
    case U'π': return '{';
    case U'£': return '}';
    case U'→': return '+';
    case U'←': return ',';
    case U'↑': return '-';
    case U'↓': return '.';
    default: return 0;
    }
}

// The ASCII stand-in of a line-drawing letter the terminal lacks.
char ascii_of_letter(char letter) {
    // Reached from make() when drawn_ holds nothing usable for the letter. The shades and the full
    // block share '#'; letters with no lookalike here, such as 'f' or 'y', end as '?'.
    switch (letter) {
    case 'q': return '-';
    case 'x': return '|';
    case 'h':
    case 'a':
    case '0': return '#';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'w':
    case 'v':
    case 'n': return '+';
    case '-': return '^';
    case '.': return 'v';
    case '+': return '>';
    case ',': return '<';
    default: return '?';
    }
}

// Covers C0, DEL and the C1 range 0x80-0x9F. A char has to be cast to unsigned char first, or a
// negative one would widen to a huge value and miss the C1 test.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The glyph in the locale's character set: one byte the locale prints.
std::string in_locale(char32_t c) {
    char buf[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(buf, static_cast<wchar_t>(c), &state);
    // wcrtomb gives -1 for a character the locale cannot encode. The width test also turns away
    // wide and combining characters, which would shift the rest of the row.
    if (n == static_cast<std::size_t>(-1) || n == 0 || ::wcwidth(static_cast<wchar_t>(c)) != 1)
        return "?";
    return std::string(buf, n);
}

} // namespace

std::vector<char32_t> locale_high_bytes() {
    if (MB_CUR_MAX != 1) return {};
    std::vector<char32_t> chars(128, 0);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wc = 0;
        std::mbstate_t state{};
        // A byte with no character returns something other than 1 and keeps its 0. Byte 0xE9, for
        // example, fills entry 0x69.
        if (std::mbrtowc(&wc, &byte, 1, &state) == 1) chars[b - 0x80] = static_cast<char32_t>(wc);
    }
    return chars;
}

GlyphSet glyph_set_of_environment() {
    const char* codeset = nl_langinfo(CODESET);
    // With a null locale argument setlocale only reports the current name and changes nothing.
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    const bool plain_c =
        name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
    // The C and POSIX locales are let through to the UTF-8 sets although their codeset has another
    // name. Locale is decided before the variable is read, since that set takes its boxes from the
    // line-drawing letters anyway.
    if (!plain_c && codeset != nullptr && std::strcmp(codeset, "UTF-8") != 0)
        return GlyphSet::Locale;
    const char* no_utf8_acs = std::getenv("NCURSES_NO_UTF8_ACS");
    if (no_utf8_acs != nullptr && *no_utf8_acs != '\0' && std::strcmp(no_utf8_acs, "0") != 0)
        return GlyphSet::Utf8LineDrawing;
    return GlyphSet::Utf8;
}

Glyphs::Glyphs(GlyphSet set, const TerminalDescription& terminal) : set_(set) {
    const bool has_set = !terminal[Cap::smacs].empty() && !terminal[Cap::rmacs].empty();
    // The string is read as pairs of letter and terminal character: "lmkj" sets 'l' to 'm' and 'k'
    // to 'j'. An odd last byte is ignored, a repeated letter keeps its last pair, and without both
    // switches the table stays zero, so make() falls back to ASCII.
    for (std::size_t i = 0; has_set && i + 1 < terminal[Cap::acsc].size(); i += 2) {
        const auto letter = static_cast<unsigned char>(terminal[Cap::acsc][i]);
        if (letter < drawn_.size()) drawn_[letter] = terminal[Cap::acsc][i + 1];
    }
}

const Glyph& Glyphs::of(const Cell& c) const {
    auto it = made_.find(c.ch);
    // The key is the character alone, so cells differing only in attributes share a glyph. The
    // reference handed out survives later insertions, because an unordered_map does not move its
    // elements when it rehashes.
    if (it == made_.end()) it = made_.emplace(c.ch, make(c.ch)).first;
    return it->second;
}

Glyph Glyphs::make(char32_t c) const {
    Glyph g;
    if (is_plain(c)) {
        g.bytes.assign(1, static_cast<char>(c));
        return g;
    }
    // In the Utf8 set the letter is forced to 0, so box characters take the same path as other
    // text.
    const char letter = set_ == GlyphSet::Utf8 ? 0 : line_drawing_letter(c);
    if (letter != 0) {
        const char on_terminal = drawn_[static_cast<unsigned char>(letter)];
        // A line-drawing character is sent as is between the switches;
        // one that is itself a control byte is not.
        if (on_terminal != 0 && !is_control(static_cast<unsigned char>(on_terminal))) {
            g.bytes.assign(1, on_terminal);
            g.line_drawing = true;
        } else {
            g.bytes.assign(1, ascii_of_letter(letter));
        }
        return g;
    }
    if (is_control(c)) {
        g.bytes = "?";
    } else if (set_ == GlyphSet::Locale) {
        // The width is checked inside in_locale(), so this branch needs no test of its own.
        g.bytes = in_locale(c);
    } else if (::wcwidth(static_cast<wchar_t>(c)) == 1) {
        append_utf8(g.bytes, c);
    } else {
        g.bytes = "?";
    }
    return g;
}

} // namespace rt::tty
