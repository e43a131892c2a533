// The process-wide state the console's handler thread shares with the key
// wait. It is made once and never freed: the handler may still run while the
// process ends, after every object of the run is gone.
#include "term/wincon/control_signals.hpp"

#include <mutex>
#include <system_error>

namespace rt::wincon {

namespace {

struct Shared {
    std::mutex lock;
    bool installed = false;
    int breaks = 0;
    bool ending = false;
    HANDLE wake = nullptr;     // auto-reset: a key wait has something to look at
    HANDLE released = nullptr; // manual-reset: a held handler may return
};

Shared& shared() {
    static Shared* s = [] {
        auto* p = new Shared;
        p->wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        p->released = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return p;
    }();
    return *s;
}

} // namespace

BOOL WINAPI ControlSignals::on_console_event(DWORD type) {
    Shared& s = shared();
    std::unique_lock<std::mutex> held(s.lock);
    if (!s.installed) return FALSE;
    switch (type) {
    case CTRL_C_EVENT:
        // Only another process can raise it while processed input is off:
        // inside the program Ctrl+C is a key.
        return TRUE;
    case CTRL_BREAK_EVENT:
        ++s.breaks;
        ::SetEvent(s.wake);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
        s.ending = true;
        ::SetEvent(s.wake);
        const HANDLE released = s.released;
        held.unlock();
        ::WaitForSingleObject(released, INFINITE);
        return TRUE;
    }
    default: return FALSE;
    }
}

void ControlSignals::install() {
    if (installed_) return;
    Shared& s = shared();
    if (s.wake == nullptr || s.released == nullptr)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateEvent");
    {
        std::lock_guard<std::mutex> held(s.lock);
        s.installed = true;
        s.breaks = 0;
        s.ending = false;
        ::ResetEvent(s.released);
        ::ResetEvent(s.wake);
    }
    if (!::SetConsoleCtrlHandler(on_console_event, TRUE)) {
        const auto error = static_cast<int>(::GetLastError());
        std::lock_guard<std::mutex> held(s.lock);
        s.installed = false;
        throw std::system_error(error, std::system_category(), "SetConsoleCtrlHandler");
    }
    installed_ = true;
}

void ControlSignals::uninstall() {
    if (!installed_) return;
    installed_ = false;
    Shared& s = shared();
    ::SetConsoleCtrlHandler(on_console_event, FALSE);
    std::lock_guard<std::mutex> held(s.lock);
    s.installed = false;
    s.breaks = 0;
    ::SetEvent(s.released);
}

HANDLE ControlSignals::wake() const { return shared().wake; }

ControlSignals::Taken ControlSignals::take() {
    Shared& s = shared();
    std::lock_guard<std::mutex> held(s.lock);
    Taken t{s.breaks, s.ending};
    s.breaks = 0;
    return t;
}

} // namespace rt::wincon
