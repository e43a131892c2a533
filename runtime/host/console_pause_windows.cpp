// The wait for a key before a console window of the program's own closes
// on a failure (see the header). The input mode is set for the wait alone:
// Ctrl+C is a key like any other then (instead of a control event, which
// would end the process with another exit code) and the console's input
// buffer is emptied first, so that only a key pressed after the line counts.
#include "host/console_pause_windows.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace rt {

namespace {

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

bool console_is_ours_alone() {
    DWORD list[2];
    return GetConsoleProcessList(list, 2) == 1;
}

bool is_modifier(WORD vk) {
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

void wait_for_key(HANDLE in) {
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                  ENABLE_ECHO_INPUT));
    FlushConsoleInputBuffer(in);
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(in, &record, 1, &got)) break;
        if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
            !is_modifier(record.Event.KeyEvent.wVirtualKeyCode))
            break;
    }
    SetConsoleMode(in, mode);
}

} // namespace

void hold_console_window_on_failure(int exit_code) {
    if (exit_code != 1) return;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (!is_console(in) || !is_console(out) || !is_console(err) || !console_is_ours_alone()) return;
    static const wchar_t kLine[] = L"\r\nPress a key to close this window.\r\n";
    DWORD done = 0;
    WriteConsoleW(err, kLine, static_cast<DWORD>(sizeof kLine / sizeof kLine[0] - 1), &done,
                  nullptr);
    wait_for_key(in);
}

} // namespace rt
