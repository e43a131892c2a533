// On Windows the driver is the console's. The standard error may be a
// console, whose output code page is seldom UTF-8: the run's UTF-8 bytes
// written through the C runtime would show as wrong letters there. So the
// text is collected and, at each flush, written to a console as UTF-16
// (WriteConsoleW, which shows every glyph whatever the code page), and to
// anything else (a file, a pipe) as the UTF-8 bytes they are, as on POSIX.
//
// Invariant: a write sends only whole UTF-8 sequences; an incomplete one at
// the end stays for the next write (or goes out as it is at exit).
#include "host/process_start.hpp"

#include "host/console_pause_windows.hpp"
#include "term/wincon/wincon_driver.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace rt {

namespace {

// Bytes at the end of `s` that begin a UTF-8 sequence not yet complete.
std::size_t incomplete_tail(const std::string& s) {
    std::size_t back = 0;
    while (back < s.size() && back < 4) {
        const auto b = static_cast<unsigned char>(s[s.size() - 1 - back]);
        ++back;
        if ((b & 0xC0) != 0x80) {
            const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return need > back ? back : 0;
        }
    }
    return 0;
}

class ConsoleAwareStream final : public ErrorStream {
  public:
    ~ConsoleAwareStream() override { write_out(pending_); }

    void write(std::string_view text) override {
        pending_.append(text);
        const std::size_t keep = incomplete_tail(pending_);
        const std::string whole = pending_.substr(0, pending_.size() - keep);
        pending_.erase(0, pending_.size() - keep);
        write_out(whole);
    }

  private:
    // A standard error that is closed or full loses the text: there is
    // nobody left to tell.
    static void write_out(const std::string& text) {
        if (text.empty()) return;
        HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
        if (err == INVALID_HANDLE_VALUE || err == nullptr) return;
        DWORD mode = 0;
        if (GetConsoleMode(err, &mode)) {
            const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                              static_cast<int>(text.size()), nullptr, 0);
            if (n <= 0) return;
            std::wstring wide(static_cast<std::size_t>(n), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                n);
            write_all(wide.data(), wide.size(), [&](const wchar_t* p, DWORD k, DWORD* done) {
                return WriteConsoleW(err, p, k, done, nullptr) != 0;
            });
            return;
        }
        write_all(text.data(), text.size(), [&](const char* p, DWORD k, DWORD* done) {
            return WriteFile(err, p, k, done, nullptr) != 0;
        });
    }

    template <class Char, class Write>
    static void write_all(const Char* p, std::size_t n, Write write) {
        while (n > 0) {
            const DWORD chunk = n > 16384 ? 16384 : static_cast<DWORD>(n);
            DWORD done = 0;
            if (!write(p, chunk, &done) || done == 0) return;
            p += done;
            n -= done;
        }
    }

    std::string pending_;
};

} // namespace

std::unique_ptr<Driver> platform_driver() { return std::make_unique<WinConsoleDriver>(); }

ErrorStream& process_error_stream() {
    static ConsoleAwareStream stream;
    return stream;
}

// A console window of the program's own stays open on a failure until a key.
int process_end(int exit_code) {
    hold_console_window_on_failure(exit_code);
    return exit_code;
}

} // namespace rt
