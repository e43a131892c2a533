// The catalogue's cases, one row each, and the reading of their keys.
#include "catalogue/cases.hpp"

#include <stdexcept>

namespace catalogue {

namespace {

const char* const kFields[] = {"COD", "DESCRICAO", "PRECO", "QTD", "DATA"};

// The status line in the grid: mode, column, field.
std::string grid(int mode, int col) {
    return "Mod_1: " + std::to_string(mode) + " Mod_2: " + std::to_string(col) +
           " Campo: " + kFields[col - 1];
}
// The status line while a column's field is edited.
std::string editing(int col) {
    return "Alterando campo " + std::string(kFields[col - 1]) + " da coluna " + std::to_string(col);
}

// The grid up, then the highlight moved to column `col`.
std::vector<Step> at_column(int col) {
    std::vector<Step> s{{"", grid(0, 1)}};
    std::string right;
    for (int c = 1; c < col; ++c) right += "{Right}";
    if (col > 1) s.push_back({right, grid(0, col)});
    return s;
}

// How far an edit of a column has gone when the picture is taken.
enum class Stage { Open, Typed, Accepted, Escaped };

// Column `col`'s edit field opened on the last record; `typed` typed into
// it; accepted with `accept` (what ends it, ENTER unless typing ends it);
// or left with ESC.
std::vector<Step> edit(int col, Stage stage, const std::string& typed = "",
                       const std::string& accept = "{Enter}") {
    std::vector<Step> s = at_column(col);
    s.push_back({"{Enter}", editing(col)});
    switch (stage) {
    case Stage::Open: break;
    case Stage::Typed: s.push_back({typed, editing(col)}); break;
    case Stage::Accepted: s.push_back({typed + accept, grid(0, col)}); break;
    case Stage::Escaped: s.push_back({typed + "{Esc}", grid(0, col)}); break;
    }
    return s;
}

// An edit in insert mode, after the grid's hidden cursor: ENTER, Ins, ESC,
// ENTER; the second edit shows the insert cursor.
std::vector<Step> insert_mode_edit() {
    return {{"", grid(0, 1)},
            {"{Enter}", editing(1)},
            {"{Ins}{Esc}", grid(0, 1)},
            {"{Enter}", editing(1)}};
}

// The grid scrolled by one record: Down on the last row of the first page,
// or Up on the top row of the last page.
std::vector<Step> scrolled_down() {
    std::string downs;
    for (int i = 0; i < 15; ++i) downs += "{Down}";
    return {{"", grid(0, 1)}, {"{CtrlPgUp}{Up}", grid(1, 1)}, {downs, grid(0, 1)}};
}
std::vector<Step> scrolled_up() {
    std::string ups;
    for (int i = 0; i < 15; ++i) ups += "{Up}";
    return {{"", grid(0, 1)}, {ups, grid(0, 1)}};
}

// The alert the open of the table raises, as it first shows.
std::vector<Step> open_alert(const std::string& text) { return {{"", text}}; }

const std::string kOpenError = "Error DBFNTX/1001  Open error: ITENS.dbf";
const std::string kWriteError = "Write error: ITENS.dbf";

Terminal sized(int rows, int cols) {
    Terminal t;
    t.rows = rows;
    t.cols = cols;
    return t;
}
Terminal typed_as(const char* term) {
    Terminal t;
    t.term = term;
    return t;
}
// No locale at all, as in a container or a minimal install.
Terminal without_a_locale() {
    Terminal t;
    t.locale = "";
    return t;
}
Terminal line_drawing(const char* term) {
    Terminal t = typed_as(term);
    t.line_drawing_set = true;
    return t;
}
Terminal errors_shown(int rows = 25, int cols = 80) {
    Terminal t = sized(rows, cols);
    t.errors_on_screen = true;
    return t;
}

// The write that finds ITENS.dbf gone: the grid, the table removed by
// another program, an edit of the code accepted.
std::vector<Step> write_error(const std::string& answers = "", const std::string& then = "") {
    std::vector<Step> s{
        {"", grid(0, 1)}, {"{Enter}", editing(1), Act::RemoveTable}, {"77{Enter}", kWriteError}};
    if (!answers.empty()) s.push_back({answers, then});
    return s;
}

using D = Drivers;
using T = Table;
using S = Stage;

const std::vector<ScreenCase> kCases = {
    // The grid.
    {"first_frame", T::Items, at_column(1)},
    {"top_reached", T::Items, {{"", grid(0, 1)}, {"{CtrlPgUp}{Up}", grid(1, 1)}}},
    {"bottom_reached", T::Items, {{"", grid(0, 1)}, {"{Down}", grid(2, 1)}}},
    {"empty_table", T::Empty, {{"", grid(3, 1)}}},
    {"every_record_deleted", T::AllDeleted, {{"", grid(3, 1)}}},
    {"last_column", T::Items, at_column(5)},
    {"scrolled_down_one_record", T::Items, scrolled_down()},
    {"scrolled_up_one_record", T::Items, scrolled_up()},
    // Each column's edit field: open, a value typed, accepted, left with ESC.
    {"edit_code_open", T::Items, edit(1, S::Open)},
    {"edit_code_typed", T::Items, edit(1, S::Typed, "77")},
    {"edit_code_accepted", T::Items, edit(1, S::Accepted, "77")},
    {"edit_code_escaped", T::Items, edit(1, S::Escaped, "77")},
    {"edit_description_open", T::Items, edit(2, S::Open)},
    {"edit_description_typed", T::Items, edit(2, S::Typed, "Café")},
    {"edit_description_accepted", T::Items, edit(2, S::Accepted, "Café")},
    {"edit_description_escaped", T::Items, edit(2, S::Escaped, "Café")},
    {"edit_price_open", T::Items, edit(3, S::Open)},
    {"edit_price_typed", T::Items, edit(3, S::Typed, "3,5")},
    {"edit_price_accepted", T::Items, edit(3, S::Accepted, "3,5")},
    {"edit_price_escaped", T::Items, edit(3, S::Escaped, "3,5")},
    {"edit_quantity_open", T::Items, edit(4, S::Open)},
    {"edit_quantity_typed", T::Items, edit(4, S::Typed, "12")},
    {"edit_quantity_accepted", T::Items, edit(4, S::Accepted, "12")},
    {"edit_quantity_escaped", T::Items, edit(4, S::Escaped, "12")},
    {"edit_date_open", T::Items, edit(5, S::Open)},
    {"edit_date_typed", T::Items, edit(5, S::Typed, "0229")},
    {"edit_date_accepted", T::Items, edit(5, S::Accepted, "0229", "2028")},
    {"edit_date_escaped", T::Items, edit(5, S::Escaped, "0229")},
    {"edit_on_the_empty_table", T::Empty, {{"", grid(3, 1)}, {"{Enter}", editing(1)}}},
    // The alerts.
    {"too_wide_value",
     T::NarrowPrice,
     {{"", grid(0, 1)}, {"{Right}{Right}{Enter}-5", "Data width error: PRECO"}}},
    {"open_missing_table", T::None, open_alert(kOpenError)},
    {"open_table_in_use", T::HeldByAnother, open_alert(kOpenError)},
    // (Wine run as root, as CI runs it, lets every file be written.)
    {"open_read_only_table", T::ReadOnly, open_alert(kOpenError), D::Linux},
    {"open_not_a_table", T::NotATable, open_alert("Corruption detected: ITENS.dbf")},
    {"open_short_file", T::Short, open_alert("Read error: ITENS.dbf")},
    {"open_fifo", T::Fifo, open_alert("ITENS.dbf"), D::Linux},
    {"write_error", T::Items, write_error(), D::Linux},
    {"write_error_retried", T::Items, write_error("R", kWriteError), D::Linux},
    {"write_error_defaulted", T::Items, write_error("D", grid(0, 1)), D::Linux},
    // Alt+C at a key wait: the run cancelled, its trace on the terminal.
    {"cancelled_with_alt_c",
     T::Items,
     {{"", grid(0, 1)}, {"{AltC}", "Cancelled at"}},
     D::Linux,
     errors_shown()},
    // Sizes.
    {"smallest_terminal", T::Items, {{"", "Mod"}}, D::Linux, sized(7, 3)},
    {"terminal_too_small", T::Items, {{"", "at least 7 rows"}}, D::Linux, errors_shown(6, 80)},
    {"terminal_20_by_60", T::Items, at_column(1), D::Both, sized(20, 60)},
    {"terminal_20_by_60_alert", T::None, open_alert(kOpenError), D::Both, sized(20, 60)},
    {"terminal_20_by_60_edit", T::Items, edit(2, S::Typed, "Café"), D::Both, sized(20, 60)},
    {"terminal_50_by_200", T::Items, at_column(1), D::Linux, sized(50, 200)},
    {"terminal_50_by_200_edit", T::Items, edit(2, S::Typed, "Café"), D::Linux, sized(50, 200)},
    // A console larger than the screen that the program cannot shrink (a
    // terminal's, as Windows Terminal's): the same picture as the terminal.
    {"terminal_40_by_120", T::Items, at_column(1), D::Both, sized(40, 120)},
    // Tables in other code pages.
    {"code_page_1252", T::Cp1252, at_column(1)},
    {"code_page_1252_edit", T::Cp1252, edit(2, S::Typed, "Été")},
    {"code_page_866", T::Cp866, at_column(1)},
    {"code_page_866_edit", T::Cp866, edit(2, S::Typed, "Ёж")},
    // Other terminals and locales: the line-drawing set where UTF-8 lines
    // cannot go (asked for as ncurses programs are asked), no locale at all,
    // and the Linux console.
    {"vt100_first_frame", T::Items, at_column(1), D::Linux, line_drawing("vt100")},
    {"vt100_edit_open", T::Items, edit(3, S::Typed, "3,5"), D::Linux, line_drawing("vt100")},
    {"vt100_alert", T::None, open_alert(kOpenError), D::Linux, line_drawing("vt100")},
    {"vt100_scrolled_down", T::Items, scrolled_down(), D::Linux, line_drawing("vt100")},
    {"vt100_scrolled_up", T::Items, scrolled_up(), D::Linux, line_drawing("vt100")},
    {"first_frame_without_a_locale", T::Items, at_column(1), D::Linux, without_a_locale()},
    {"open_missing_table_without_a_locale", T::None, open_alert(kOpenError), D::Linux,
     without_a_locale()},
    {"linux_console_first_frame", T::Items, at_column(1), D::Linux, typed_as("linux")},
    {"linux_console_edit_open", T::Items, edit(2, S::Typed, "Café"), D::Linux, typed_as("linux")},
    {"linux_console_alert", T::None, open_alert(kOpenError), D::Linux, typed_as("linux")},
    {"linux_console_scrolled_down", T::Items, scrolled_down(), D::Linux, typed_as("linux")},
    {"linux_console_scrolled_up", T::Items, scrolled_up(), D::Linux, typed_as("linux")},
    // Terminal multiplexers, whose very visible cursor alone leaves a hidden
    // one hidden.
    {"tmux_insert_mode_edit", T::Items, insert_mode_edit(), D::Linux, typed_as("tmux-256color")},
    {"screen_insert_mode_edit", T::Items, insert_mode_edit(), D::Linux,
     typed_as("screen-256color")},
};

const std::vector<std::string> kKeyNames = {
    "Enter", "Esc",      "Up",        "Down",     "Left",     "Right",    "Home",
    "End",   "PgUp",     "PgDn",      "CtrlPgUp", "CtrlPgDn", "CtrlHome", "CtrlEnd",
    "Tab",   "ShiftTab", "Backspace", "Del",      "Ins",      "AltC",
};

} // namespace

const std::vector<ScreenCase>& all_cases() { return kCases; }

const std::vector<std::string>& key_names() { return kKeyNames; }

std::vector<KeyPress> key_presses(const std::string& keys) {
    std::vector<KeyPress> out;
    for (std::size_t i = 0; i < keys.size();) {
        if (keys[i] == '{') {
            const auto end = keys.find('}', i);
            const std::string name = keys.substr(i + 1, end == std::string::npos ? 0 : end - i - 1);
            bool known = false;
            for (const auto& n : kKeyNames) known = known || n == name;
            if (end == std::string::npos || !known)
                throw std::invalid_argument("no key of that name in \"" + keys + "\"");
            out.push_back({name, 0});
            i = end + 1;
            continue;
        }
        // A typed character, from its UTF-8 bytes.
        const auto b = static_cast<unsigned char>(keys[i]);
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n && i + k < keys.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(keys[i + k]) & 0x3F);
        out.push_back({"", c});
        i += n;
    }
    return out;
}

} // namespace catalogue
