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

#include <string>
#include <vector>

namespace rt::curses {

struct TerminalDescription {
    // Placing the cursor.
    std::string cup, home, cr, cud1, cuu1, cuf1, cub1; // cud1 and friends: one step
    std::string cud, cuu, cuf, cub, hpa, vpa;          // with a count or a place
    // The screen.
    std::string clear, smcup, rmcup;
    // Attributes and colours.
    std::string sgr0, bold, rev, setaf, setab, setf, setb;
    int colors = 0;
    bool move_in_standout = false; // msgr: moving keeps the attributes harmless
    bool erases_in_colors = false; // bce: clearing fills with the colours in force
    // The line-drawing set: its switches and the pairs of (VT100 letter,
    // the terminal's own character).
    std::string enacs, smacs, rmacs, acsc;
    // The cursor's visibility.
    std::string civis, cnorm, cvvis;
    // Writing the last column: auto margins, and the wrap that waits for
    // the next character (xenl); the ways to write the bottom-right cell
    // without scrolling.
    bool auto_margins = false, wrap_waits = false;
    std::string rmam, smam, ich1, ich, smir, rmir;
    // The bell and the key the backspace key sends.
    std::string bel, flash, kbs;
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

} // namespace rt::curses
