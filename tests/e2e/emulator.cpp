// The libvterm screen behind the emulator.
#include "e2e/emulator.hpp"

#include "text/utf8.hpp"

#include <vterm.h>

namespace e2e {

namespace {

// The runtime colour of an ANSI colour number 0-15 (the inverse of the
// driver's mapping: blue and red, cyan and brown trade places).
int runtime_color_of_ansi(int ansi) {
    // ANSI counts red as 1 and blue as 4, the runtime the other way round, so bits 0 and 2 swap
    // while the bright bit carries over: 9 gives table[1] + 8 = 12.
    static constexpr int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[ansi & 7] + (ansi & 8);
}

} // namespace

// Static functions, as libvterm takes plain C function pointers; `user` is the Emulator that the
// constructor registers with them.
struct EmulatorCallbacks {
    static void output(const char* bytes, std::size_t len, void* user) {
        auto* self = static_cast<Emulator*>(user);
        // With no answer function, the replies to the program's queries are dropped.
        if (self->answer_) self->answer_(std::string_view(bytes, len));
    }
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Emulator*>(user)->cursor_visible_ = val->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN)
            static_cast<Emulator*>(user)->alternate_screen_ = val->boolean != 0;
        return 1;
    }
    // Only the visibility is kept here; the position is read from libvterm's state when asked for.
    static int movecursor(VTermPos, VTermPos, int visible, void* user) {
        static_cast<Emulator*>(user)->cursor_visible_ = visible != 0;
        return 1;
    }
};

namespace {
// The entries go by position, and libvterm skips the null ones. It keeps the pointer to this
// table, so the table must outlive every emulator.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr,
    nullptr,
    EmulatorCallbacks::movecursor,
    EmulatorCallbacks::settermprop,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};
}

// The callbacks and the alternate buffer are set up before the reset, so that the properties the
// reset sets already reach this object. libvterm holds `this` from here on, so the object must
// stay at its address.
Emulator::Emulator(int rows, int cols, Answer answer)
    : rows_(rows), cols_(cols), answer_(std::move(answer)) {
    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, EmulatorCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

// This frees the screen too, which belongs to the VTerm.
Emulator::~Emulator() { vterm_free(vt_); }

void Emulator::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

void Emulator::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
}

ShownCell Emulator::cell(int row, int col) const {
    VTermScreenCell c{};
    ShownCell out;
    // Outside the screen the cell has empty text, not a blank, and default colours.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return out;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    if (c.chars[0] == 0) {
        out.text.push_back(' ');
    } else {
        // A cell can hold a base character followed by combining marks.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
            rt::append_utf8(out.text, c.chars[i]);
    }
    VTermState* state = vterm_obtain_state(vt_);
    auto color = [&](VTermColor shown, bool is_default) {
        // Tested first, because a default colour also carries a value that could match a palette
        // entry.
        if (is_default) return kDefaultColor;
        if (VTERM_COLOR_IS_INDEXED(&shown))
            return shown.indexed.idx < 16 ? runtime_color_of_ansi(shown.indexed.idx) : kOtherColor;
        // An RGB colour counts as one of the sixteen when it is that entry
        // of the emulator's palette.
        for (int i = 0; i < 16; ++i) {
            VTermColor p;
            vterm_state_get_palette_color(state, i, &p);
            if (p.rgb.red == shown.rgb.red && p.rgb.green == shown.rgb.green &&
                p.rgb.blue == shown.rgb.blue)
                return runtime_color_of_ansi(i);
        }
        return kOtherColor;
    };
    out.fg = color(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
    out.bg = color(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
    out.bold = c.attrs.bold != 0;
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string Emulator::row_text(int row) const {
    std::string out;
    // A character may take several bytes, so an offset into this text is not always a column.
    for (int c = 0; c < cols_; ++c) out += cell(row, c).text;
    return out;
}

std::string Emulator::screen_text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += row_text(r) + "\n";
    return out;
}

bool Emulator::screen_contains(std::string_view text) const {
    // Rows are searched one at a time, so text that wraps onto the next row is not found.
    for (int r = 0; r < rows_; ++r)
        if (row_text(r).find(text) != std::string::npos) return true;
    return false;
}

int Emulator::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int Emulator::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

} // namespace e2e
