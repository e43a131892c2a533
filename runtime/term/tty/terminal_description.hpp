// A terminal's description as the system's terminal database has it, read
// through the system's own terminal library (libtinfo, a shared library):
// the strings and numbers the terminal driver writes with, nothing else.
//
// Invariants: a string the terminal lacks is empty; padding ("$<5>") is
// taken out of every string, as no terminal emulator needs it; parameters
// are filled in by the library's own tiparm, so that every description's
// arithmetic and conditionals are read as the database means them. A loaded
// description needs the library no more except to fill in parameters.
#pragma once

#include "term/key_decoder.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::tty {

// The strings the writer sends, by their terminfo names.
enum class Cap : std::uint8_t {
    // Placing the cursor: one step, with a count or a place.
    cup,
    home,
    cr,
    cud1,
    cuu1,
    cuf1,
    cub1,
    cud,
    cuu,
    cuf,
    cub,
    hpa,
    vpa,
    // The screen.
    clear,
    smcup,
    rmcup,
    // Scrolling: the scroll region and its scrolls by one or by a count,
    // inserting and deleting lines.
    csr,
    ind,
    ri,
    indn,
    rin,
    il1,
    dl1,
    il,
    dl,
    // Attributes and colours.
    sgr0,
    bold,
    rev,
    setaf,
    setab,
    setf,
    setb,
    // The line-drawing set: its switches and the pairs of (VT100 letter,
    // the terminal's own character).
    enacs,
    smacs,
    rmacs,
    acsc,
    // The cursor's visibility.
    civis,
    cnorm,
    cvvis,
    // The ways to write the bottom-right cell without scrolling.
    rmam,
    smam,
    ich1,
    ich,
    smir,
    rmir,
    // The bell.
    bel,
    flash,
    count_
};
inline constexpr std::size_t kCapCount = static_cast<std::size_t>(Cap::count_);

struct TerminalDescription {
    std::array<std::string, kCapCount> strings;
    const std::string& operator[](Cap c) const { return strings[static_cast<std::size_t>(c)]; }
    std::string& operator[](Cap c) { return strings[static_cast<std::size_t>(c)]; }

    int colors = 0;
    bool move_in_standout = false; // msgr: moving keeps the attributes harmless
    bool erases_in_colors = false; // bce: clearing fills with the colours in force
    // Writing the last column: auto margins, and the wrap that waits for
    // the next character (xenl).
    bool auto_margins = false, wrap_waits = false;
    // The string the backspace key sends.
    std::string kbs;
    // Bracketed paste switched on and off: the description's own strings
    // (BE, BD), or xterm's where it says the terminal takes xterm's
    // sequences (XT) and names none; empty where it has neither.
    std::string paste_on, paste_off;
    // The strings the terminal's keys send, as far as the runtime has codes
    // for those keys: the cursor, editing and function keys, and their Ctrl
    // forms where the description names them.
    std::vector<KeyDecoder::DescribedKey> keys;

    // Fills in a string's parameters; empty when `cap` is.
    static std::string with(const std::string& cap, int p1);
    static std::string with(const std::string& cap, int p1, int p2);
};

// Reads the description of terminal `term`. Throws std::runtime_error with
// a message for the operator: the terminal type is unknown, or (with the
// system's own words for it) the description could not be read.
TerminalDescription load_description(const char* term, int fd);

} // namespace rt::tty
