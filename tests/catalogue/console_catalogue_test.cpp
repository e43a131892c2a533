// The screen catalogue on the Windows console driver: each case that both
// drivers must show alike, with varneli.exe started in this console (under
// wine, in a pseudo-terminal, by scripts/test-windows) sized as the case's
// terminal, its keys fed into
// the console's input as the keyboard gives them, and the console's cells
// read back (ReadConsoleOutputW) against the same golden picture the Linux
// terminal is held to.
#include "catalogue/case_folder.hpp"
#include "catalogue/cases.hpp"
#include "catalogue/golden_file.hpp"
#include "windows/console_probe.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace catalogue {

std::ostream& operator<<(std::ostream& o, const ScreenCase& c) { return o << c.name; }

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string utf8_of(wchar_t w) {
    const auto c = static_cast<char32_t>(w);
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The keys as the console's input has them from a keyboard.
std::vector<probe::Key> key_events(const std::vector<KeyPress>& keys) {
    constexpr DWORD kEnhanced = ENHANCED_KEY, kCtrl = LEFT_CTRL_PRESSED;
    std::vector<probe::Key> out;
    for (const KeyPress& k : keys) {
        if (k.name.empty()) {
            const wchar_t c = static_cast<wchar_t>(k.typed);
            WORD vk = 0;
            DWORD state = 0;
            if (c >= L'a' && c <= L'z') vk = static_cast<WORD>(c - L'a' + 'A');
            if (c >= L'A' && c <= L'Z') vk = static_cast<WORD>(c), state = SHIFT_PRESSED;
            if (c >= L'0' && c <= L'9') vk = static_cast<WORD>(c);
            out.push_back({vk, c, state});
            continue;
        }
        const std::string& n = k.name;
        if (n == "Enter")
            out.push_back({VK_RETURN, L'\r'});
        else if (n == "Esc")
            out.push_back({VK_ESCAPE, 0x1B});
        else if (n == "Up")
            out.push_back({VK_UP, 0, kEnhanced});
        else if (n == "Down")
            out.push_back({VK_DOWN, 0, kEnhanced});
        else if (n == "Left")
            out.push_back({VK_LEFT, 0, kEnhanced});
        else if (n == "Right")
            out.push_back({VK_RIGHT, 0, kEnhanced});
        else if (n == "Home")
            out.push_back({VK_HOME, 0, kEnhanced});
        else if (n == "End")
            out.push_back({VK_END, 0, kEnhanced});
        else if (n == "PgUp")
            out.push_back({VK_PRIOR, 0, kEnhanced});
        else if (n == "PgDn")
            out.push_back({VK_NEXT, 0, kEnhanced});
        else if (n == "CtrlPgUp")
            out.push_back({VK_PRIOR, 0, kEnhanced | kCtrl});
        else if (n == "CtrlPgDn")
            out.push_back({VK_NEXT, 0, kEnhanced | kCtrl});
        else if (n == "CtrlHome")
            out.push_back({VK_HOME, 0, kEnhanced | kCtrl});
        else if (n == "CtrlEnd")
            out.push_back({VK_END, 0, kEnhanced | kCtrl});
        else if (n == "Tab")
            out.push_back({VK_TAB, L'\t'});
        else if (n == "ShiftTab")
            out.push_back({VK_TAB, L'\t', SHIFT_PRESSED});
        else if (n == "Backspace")
            out.push_back({VK_BACK, 0x08});
        else if (n == "Del")
            out.push_back({VK_DELETE, 0, kEnhanced});
        else if (n == "Ins")
            out.push_back({VK_INSERT, 0, kEnhanced});
        else if (n == "AltC")
            out.push_back({'C', L'c', LEFT_ALT_PRESSED});
        else
            throw std::invalid_argument("no console key for " + n);
    }
    return out;
}

// What the console shows now: the window of its active buffer.
Picture console_picture() {
    probe::ActiveBuffer out;
    const CONSOLE_SCREEN_BUFFER_INFO info = probe::info(out.handle());
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int cols = info.srWindow.Right - info.srWindow.Left + 1;
    Picture p = blank_picture(rows, cols);
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    SMALL_RECT r = info.srWindow;
    if (!::ReadConsoleOutputW(out.handle(), cells.data(),
                              COORD{static_cast<SHORT>(cols), static_cast<SHORT>(rows)},
                              COORD{0, 0}, &r))
        return p;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const CHAR_INFO& ci = cells[p.index(row, col)];
            p.chars[p.index(row, col)] =
                utf8_of(ci.Char.UnicodeChar == 0 ? L' ' : ci.Char.UnicodeChar);
            p.looks[p.index(row, col)] = Look{ci.Attributes & 0x0F, (ci.Attributes >> 4) & 0x0F};
        }
    if (probe::cursor(out.handle()).bVisible)
        p.cursor = Cursor{info.dwCursorPosition.Y - info.srWindow.Top,
                          info.dwCursorPosition.X - info.srWindow.Left};
    return p;
}

// The console's window (and its buffer) made the case's terminal size, as
// an operator leaves it before starting the program: wine's console on a
// pseudo-terminal takes any size it is given.
void size_console(int rows, int cols) {
    probe::ActiveBuffer out;
    const SMALL_RECT smallest{0, 0, 0, 0};
    const SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
    ::SetConsoleWindowInfo(out.handle(), TRUE, &smallest);
    ::SetConsoleScreenBufferSize(out.handle(),
                                 COORD{static_cast<SHORT>(cols), static_cast<SHORT>(rows)});
    ::SetConsoleWindowInfo(out.handle(), TRUE, &window);
}

// varneli.exe started in the case's folder, in this console; ended when
// the object goes if it has not ended by itself.
class ConsoleProgram {
  public:
    explicit ConsoleProgram(const std::filesystem::path& cwd) {
        std::wstring command = L"\"" + std::filesystem::path(VARNELI_EXE_PATH).wstring() + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              cwd.wstring().c_str(), &si, &pi_))
            throw std::runtime_error("cannot start " + std::string(VARNELI_EXE_PATH));
    }
    ~ConsoleProgram() {
        if (::WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(pi_.hProcess, 1);
            ::WaitForSingleObject(pi_.hProcess, 10000);
        }
        ::CloseHandle(pi_.hThread);
        ::CloseHandle(pi_.hProcess);
        // Whatever buffer the console shows now is blanked, so that the
        // next case waits for a screen of its own program, not this one's.
        probe::ActiveBuffer out;
        const CONSOLE_SCREEN_BUFFER_INFO info = probe::info(out.handle());
        DWORD done = 0;
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        ::FillConsoleOutputCharacterW(out.handle(), L' ', cells, COORD{0, 0}, &done);
        ::FillConsoleOutputAttribute(out.handle(), 0x07, cells, COORD{0, 0}, &done);
    }
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

  private:
    PROCESS_INFORMATION pi_{};
};

// Reads the console until `done` holds for what it shows.
bool wait_until(const std::function<bool(const Picture&)>& done,
                std::chrono::milliseconds patience) {
    const auto until = Clock::now() + patience;
    for (;;) {
        if (done(console_picture())) return true;
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(30ms);
    }
}

// The cases both drivers show alike that this console can show: those of
// the full 25 x 80 screen where the console holds it, and those of another
// terminal size where the console's largest window is that size (a console
// the program cannot size: its screen is then clamped to a smaller one, or
// stands at the top left of a larger one). scripts/test-windows runs this
// in a console of each size.
std::vector<ScreenCase> cases_for_this_console() {
    probe::ActiveBuffer out;
    const COORD largest = ::GetLargestConsoleWindowSize(out.handle());
    const bool full = largest.Y >= 25 && largest.X >= 80;
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : all_cases()) {
        if (c.drivers != Drivers::Both) continue;
        const bool full_screen = c.terminal.rows == 25 && c.terminal.cols == 80;
        const bool this_size = c.terminal.rows == largest.Y && c.terminal.cols == largest.X;
        if (full_screen ? full : this_size) cases.push_back(c);
    }
    return cases;
}

class ConsoleScreenCatalogue : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ConsoleScreenCatalogue, ShowsItsGoldenPicture) {
    const ScreenCase& c = GetParam();
    std::string why;
    const std::optional<Picture> want = read_golden(c.name, why);
    ASSERT_TRUE(want) << why;
    CaseFolder folder(c.table);
    probe::discard_input();
    size_console(c.terminal.rows, c.terminal.cols);
    ConsoleProgram program(folder.path());
    for (const Step& step : c.steps) {
        folder.act(step.act);
        probe::press(key_events(key_presses(step.keys)));
        ASSERT_TRUE(wait_until([&](const Picture& p) { return shows(p, step.shows); }, 60s))
            << "after the keys \"" << step.keys << "\" the console never showed \"" << step.shows
            << "\":\n"
            << to_text(c.name, console_picture());
    }
    const bool same = wait_until([&](const Picture& p) { return p == *want; }, 10s);
    EXPECT_TRUE(same) << mismatch_report(c.name, *want, console_picture());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleScreenCatalogue,
                         ::testing::ValuesIn(cases_for_this_console()),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace catalogue
