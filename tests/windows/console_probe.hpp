// Reading the console the way an operator sees it: the cells of the active
// screen buffer (glyph and attribute), its cursor, its size, and the input
// mode; and feeding key events into the console's input as the keyboard
// does. For the tests of the console driver, which need a real console.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace probe {

// The buffer the console shows now (opened afresh, closed on destruction).
class ActiveBuffer {
  public:
    ActiveBuffer();
    ~ActiveBuffer();
    ActiveBuffer(const ActiveBuffer&) = delete;
    ActiveBuffer& operator=(const ActiveBuffer&) = delete;
    HANDLE handle() const { return h_; }

  private:
    HANDLE h_;
};

struct Glyph {
    wchar_t ch = 0;
    WORD attr = 0;
    bool operator==(const Glyph&) const = default;
};

Glyph cell(HANDLE buffer, int row, int col);
// The text of columns [col, col + width) of a row, as UTF-16.
std::wstring text(HANDLE buffer, int row, int col, int width);
// Writes one cell behind the driver's back.
void put(HANDLE buffer, int row, int col, Glyph g);

CONSOLE_SCREEN_BUFFER_INFO info(HANDLE buffer);
CONSOLE_CURSOR_INFO cursor(HANDLE buffer);
DWORD input_mode();

// Key events as the keyboard gives them, into the console's input.
struct Key {
    WORD vk;
    wchar_t ch;
    DWORD state = 0;
    WORD repeat = 1;
};
void press(const std::vector<Key>& keys);
void send(const std::vector<INPUT_RECORD>& records);
void discard_input();

} // namespace probe
