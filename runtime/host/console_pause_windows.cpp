// The wait for a key before a console window of the program's own closes
// on a failure (see the header). The input mode is set for the wait alone:
// Ctrl+C is a key like any other then (instead of a control event, which
// would end the process with another exit code) and the console's input
// buffer is emptied first, so that only a key pressed after the line counts.
// The process ends right after the wait, so the handler it installs stays.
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

// The run's own handler of the console's control events is gone by now:
// without one, Ctrl+Break would end the process with the system's code for
// it instead of the run's 1. Here Ctrl+Break (and Ctrl+C raised by another
// program) counts as the key, and a closing console ends the process with
// the run's code at once.
HANDLE break_pressed = nullptr;

BOOL WINAPI on_console_event(DWORD type) {
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        if (break_pressed != nullptr) SetEvent(break_pressed);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: ExitProcess(1);
    default: return FALSE;
    }
}

bool key_pressed(HANDLE in) {
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(in, &waiting)) return true;
        if (waiting == 0) return false;
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(in, &record, 1, &got)) return true;
        if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
            !is_modifier(record.Event.KeyEvent.wVirtualKeyCode))
            return true;
    }
}

void wait_for_key(HANDLE in) {
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                  ENABLE_ECHO_INPUT));
    FlushConsoleInputBuffer(in);
    break_pressed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const bool handled = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
    const HANDLE handles[2] = {in, break_pressed};
    const DWORD count = break_pressed != nullptr && handled ? 2 : 1;
    for (;;) {
        const DWORD woke = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
        if (woke != WAIT_OBJECT_0 || key_pressed(in)) break;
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
