// The screen catalogue: every distinct screen an operator can meet, each a
// named case with its golden picture in tests/catalogue/golden/<name>.txt.
// A case says what the folder holds, the terminal, and the steps that lead
// to the screen: keys as the operator types them, then a text the screen
// shows once they have been taken. The last step's screen is the picture.
//
// Keys are written as typed, named keys in braces: "{Enter}77{Enter}",
// "{Right}{Right}", "{AltC}"; each driver's test sends them as its device
// does (bytes of xterm on Linux, key events on the Windows console).
//
// Adding a screen is one row in kCases (cases.cpp) and one run of
// scripts/update-screens, whose new golden file a reviewer reads.
#pragma once

#include <string>
#include <vector>

namespace catalogue {

// What ITENS.dbf in the case's folder is.
enum class Table {
    Items,         // twenty items, the last one's description with a CP437 letter
    None,          // no ITENS.dbf
    Empty,         // the five fields, no record
    AllDeleted,    // three items, every one marked deleted
    Cp1252,        // items in code page 1252 (its language driver byte says so)
    Cp866,         // items in code page 866
    NarrowPrice,   // one item whose price field has no room for a sign
    HeldByAnother, // the items, held open exclusively by another program
    ReadOnly,      // the items, a file the operator may read but not write
    NotATable,     // the items' bytes with no version byte of the format
    Short,         // shorter than a table header
    Fifo,          // a FIFO of that name
};

// Where the case's screen is compared: on both drivers (the same golden
// file for the Linux terminal and the Windows console), or on the Linux
// terminal alone (a terminal type, a size or a file the console has no
// counterpart of).
enum class Drivers { Both, Linux };

struct Terminal {
    int rows = 25;
    int cols = 80;
    const char* term = "xterm-256color";
    const char* locale = "C.UTF-8"; // LANG; "" for no locale at all
    // Box characters from the terminal's line-drawing set instead of UTF-8
    // (NCURSES_NO_UTF8_ACS=1), as where the terminal's font has no UTF-8 lines.
    bool line_drawing_set = false;
    // The error stream on the terminal, as when it is not redirected.
    bool errors_on_screen = false;
};

// Done before a step's keys.
enum class Act {
    None,
    RemoveTable, // another program removes ITENS.dbf
};

struct Step {
    std::string keys;
    std::string shows; // UTF-8; shown somewhere on the screen once the keys are taken
    Act act = Act::None;
};

struct ScreenCase {
    const char* name;
    Table table;
    std::vector<Step> steps;
    Drivers drivers = Drivers::Both;
    Terminal terminal = {};
};

const std::vector<ScreenCase>& all_cases();

// A key of a case's steps: a named key ("Enter") or a typed character.
struct KeyPress {
    std::string name; // empty for a typed character
    char32_t typed = 0;
};
// The keys of a step's text; an unknown name is refused with
// std::invalid_argument.
std::vector<KeyPress> key_presses(const std::string& keys);
// The names a step may use.
const std::vector<std::string>& key_names();

} // namespace catalogue
