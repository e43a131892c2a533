// What the terminal is sent for a cell's character: the one place where the
// screen model's characters become terminal bytes.
//
// A terminal that shows UTF-8 gets each glyph in UTF-8. One that cannot
// show the UTF-8 box characters (the operator's locale names another
// character set, or NCURSES_NO_UTF8_ACS asks for the line-drawing set, as it
// does for ncurses programs) gets the box characters, blocks and a few
// symbols from its line-drawing set (acsc), the double lines as single ones,
// and the other characters in the locale's own character set.
//
// Invariants: every glyph is one cell wide and holds no control byte, so no
// byte of a table reaches the terminal as a control sequence; a character
// with no form on the terminal is '?' (a box part without a line-drawing
// set, its nearest ASCII: '+', '-', '|', '#').
#pragma once

#include "term/screen.hpp"
#include "term/tty/terminal_description.hpp"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt::tty {

struct Glyph {
    std::string bytes;
    bool line_drawing = false; // sent between the line-drawing set's switches
};

enum class GlyphSet {
    Utf8,            // every glyph as UTF-8
    Utf8LineDrawing, // UTF-8, box characters from the line-drawing set
    Locale,          // the locale's character set, box characters from the line-drawing set
};

// The set the environment asks for: LC_CTYPE must be set from the
// environment first (a locale of another character set means Locale;
// NCURSES_NO_UTF8_ACS set and not 0 means Utf8LineDrawing).
GlyphSet glyph_set_of_environment();

// The characters that the bytes 0x80-0xFF stand for in the locale's
// character set (LC_CTYPE), 0 where it has none: what typed bytes are read
// as where glyphs are in the Locale set, the conversion of in_locale()
// backwards. Empty for a set of more than one byte a character.
std::vector<char32_t> locale_high_bytes();

// Each character's glyph is made the first time a cell shows it and kept
// for the run: a screen holds few distinct characters.
class Glyphs {
  public:
    Glyphs() = default;
    Glyphs(GlyphSet set, const TerminalDescription& terminal);
    const Glyph& of(const Cell& c) const;
    // Printable ASCII: its glyph is its own byte, whatever the set.
    static bool is_plain(char32_t c) { return c >= 0x20 && c < 0x7F; }

  private:
    Glyph make(char32_t c) const;

    GlyphSet set_ = GlyphSet::Utf8;
    std::array<char, 128> drawn_{}; // the terminal's character for each line-drawing letter
    mutable std::unordered_map<char32_t, Glyph> made_;
};

} // namespace rt::tty
