// A terminal emulator in memory (libvterm): bytes in, the screen a user sees
// out, every cell's character and colours and the cursor. The end-to-end
// harness feeds it what a program sends to its pseudo-terminal; the
// terminal writer's tests feed it the writer's bytes directly.
//
// Invariants: colours are given in the runtime's numbering (0 black ... 7
// light grey, 8 dark grey ... 15 white), whichever form the bytes chose (an
// indexed colour or its palette entry in RGB); answers to the program's
// queries go to the answer function, when there is one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Colours as the runtime numbers them, or one of these.
inline constexpr int kDefaultColor = -1; // the terminal's own colour
inline constexpr int kOtherColor = -2;   // none of the sixteen

struct ShownCell {
    std::string text; // the character as UTF-8; " " for an empty cell
    int fg = kDefaultColor;
    int bg = kDefaultColor;
    bool bold = false;
    bool reverse = false;
};

class Emulator {
  public:
    using Answer = std::function<void(std::string_view)>;
    Emulator(int rows, int cols, Answer answer = {});
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    ShownCell cell(int row, int col) const;
    std::string row_text(int row) const; // the whole row, UTF-8
    std::string screen_text() const;     // every row, each ended by '\n'
    bool screen_contains(std::string_view text) const;
    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }

  private:
    int rows_, cols_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    Answer answer_;

    friend struct EmulatorCallbacks;
};

} // namespace e2e
