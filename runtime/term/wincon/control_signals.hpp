// The console's control events, turned into flags that a key wait can wait
// for beside the keyboard: the console calls the handler on a thread of its
// own, so the handler only records the event and sets the wake event; the
// key wait acts on it.
//
// Invariants: at most one ControlSignals is installed at a time (the console
// has one handler list per process); Ctrl+C is never handled here (it is a
// key, read from the input); a closing console, a log-off or a shut-down
// holds the handler's thread until given_back() or uninstall(), because the
// process ends as soon as the handler returns, and the run must first write
// its table and give the console back.
#pragma once

#include <windows.h>

namespace rt::wincon {

class ControlSignals {
  public:
    ControlSignals() = default;
    ~ControlSignals() { uninstall(); }
    ControlSignals(const ControlSignals&) = delete;
    ControlSignals& operator=(const ControlSignals&) = delete;

    // Installs the handler. Throws std::system_error.
    void install();
    // Removes it and lets a held handler return. Safe when not installed.
    void uninstall();

    // Set (auto-reset) whenever an event came.
    HANDLE wake() const;

    // The handler the console calls on its own thread: TRUE when the event
    // was taken. Also the way in for an event the console cannot raise on
    // request (a closing window cannot be asked for).
    static BOOL WINAPI on_console_event(DWORD type);

    struct Taken {
        int breaks = 0;      // Ctrl+Break presses since the last look
        bool ending = false; // the console is closing, or the session ends
    };
    // What came since the last look; `ending` stays set until uninstall().
    Taken take();

  private:
    bool installed_ = false;
};

} // namespace rt::wincon
