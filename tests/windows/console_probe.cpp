// Console reads and input events for the driver tests.
#include "console_probe.hpp"

#include <stdexcept>

namespace probe {

// Gives the tests their own view of the console, apart from the driver. Output goes through a
// handle that the caller passes in, usually from ActiveBuffer, which opens "CONOUT$", the screen
// buffer active at that moment, and keeps to that buffer until it is destroyed. Input goes to the
// process's standard input handle: press turns keys into records and hands them to send. Only a
// failed open throws; a failed read comes back as an empty or zeroed value, which then fails the
// test's comparison.
ActiveBuffer::ActiveBuffer()
    : h_(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr)) {
    if (h_ == INVALID_HANDLE_VALUE) throw std::runtime_error("no console output to read");
}

ActiveBuffer::~ActiveBuffer() { ::CloseHandle(h_); }

Glyph cell(HANDLE buffer, int row, int col) {
    CHAR_INFO ci{};
    SMALL_RECT r{static_cast<SHORT>(col), static_cast<SHORT>(row), static_cast<SHORT>(col),
                 static_cast<SHORT>(row)};
    if (!::ReadConsoleOutputW(buffer, &ci, COORD{1, 1}, COORD{0, 0}, &r)) return Glyph{};
    return Glyph{ci.Char.UnicodeChar, ci.Attributes};
}

std::wstring text(HANDLE buffer, int row, int col, int width) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(width));
    // The rectangle's right edge is inclusive: column 1 with width 10 ends at column 10. The width
    // must be at least 1.
    SMALL_RECT r{static_cast<SHORT>(col), static_cast<SHORT>(row),
                 static_cast<SHORT>(col + width - 1), static_cast<SHORT>(row)};
    if (!::ReadConsoleOutputW(buffer, cells.data(), COORD{static_cast<SHORT>(width), 1},
                              COORD{0, 0}, &r))
        return {};
    std::wstring s;
    for (const CHAR_INFO& ci : cells) s.push_back(ci.Char.UnicodeChar);
    return s;
}

void put(HANDLE buffer, int row, int col, Glyph g) {
    CHAR_INFO ci{};
    ci.Char.UnicodeChar = g.ch;
    ci.Attributes = g.attr;
    SMALL_RECT r{static_cast<SHORT>(col), static_cast<SHORT>(row), static_cast<SHORT>(col),
                 static_cast<SHORT>(row)};
    ::WriteConsoleOutputW(buffer, &ci, COORD{1, 1}, COORD{0, 0}, &r);
}

CONSOLE_SCREEN_BUFFER_INFO info(HANDLE buffer) {
    // Zeroed first, so a failing call yields zeros and not leftover memory.
    CONSOLE_SCREEN_BUFFER_INFO i{};
    ::GetConsoleScreenBufferInfo(buffer, &i);
    return i;
}

CONSOLE_CURSOR_INFO cursor(HANDLE buffer) {
    CONSOLE_CURSOR_INFO c{};
    ::GetConsoleCursorInfo(buffer, &c);
    return c;
}

DWORD input_mode() {
    DWORD m = 0;
    ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &m);
    return m;
}

void send(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ::WriteConsoleInputW(::GetStdHandle(STD_INPUT_HANDLE), records.data(),
                         static_cast<DWORD>(records.size()), &written);
}

void press(const std::vector<Key>& keys) {
    std::vector<INPUT_RECORD> records;
    for (const Key& k : keys) {
        // Each key makes two records, down then up, and both carry the whole repeat count: a key
        // held for 2 is still one pair.
        for (BOOL is_down : {TRUE, FALSE}) {
            INPUT_RECORD r{};
            r.EventType = KEY_EVENT;
            r.Event.KeyEvent.bKeyDown = is_down;
            r.Event.KeyEvent.wRepeatCount = k.repeat;
            r.Event.KeyEvent.wVirtualKeyCode = k.vk;
            r.Event.KeyEvent.uChar.UnicodeChar = k.ch;
            r.Event.KeyEvent.dwControlKeyState = k.state;
            records.push_back(r);
        }
    }
    // Sent in one call, so the keys stand in the queue in the order given.
    send(records);
}

void discard_input() { ::FlushConsoleInputBuffer(::GetStdHandle(STD_INPUT_HANDLE)); }

} // namespace probe
