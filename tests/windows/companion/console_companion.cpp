// A program that shares a console and a folder with another one, doing what
// other programs do to it on a real machine: a scanner or backup agent that
// holds a file for a moment, a keyboard whose records the console reports
// (AltGr among them). It starts the program in its own
// console, runs its steps in order while the program runs, and ends with
// the program's exit code (98 when a step could not be done: the program
// is then ended).
//
//   console_companion PROGRAM [STEP...]
//
//   --hold=FILE:MS    FILE is opened (read and write, sharing read, write
//                     and delete, as a scanner opens it) before PROGRAM
//                     starts, and closed MS milliseconds after PROGRAM's
//                     screen came up (the console's cursor hidden); then
//                     FILE.released is made, so that a test can tell
//   --wait=TEXT       until the console shows TEXT
//   --keys=RECORDS    key records into the console's input, each
//                     d|u VK:CHAR:STATE (hexadecimal), separated by ","
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 90s; // wine starts programs slowly on a busy machine
constexpr int kStepFailed = 98;

HANDLE active_buffer() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

template <class Done> bool wait_until(Done done) {
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The program's screen is up once the console shows a buffer with its
// cursor hidden (the companion's own shows it).
bool screen_up() {
    const HANDLE h = active_buffer();
    if (h == INVALID_HANDLE_VALUE) return false;
    CONSOLE_CURSOR_INFO c{};
    const bool hidden = GetConsoleCursorInfo(h, &c) && !c.bVisible;
    CloseHandle(h);
    return hidden;
}

bool shows(const std::wstring& text) {
    const HANDLE h = active_buffer();
    if (h == INVALID_HANDLE_VALUE) return false;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    bool found = false;
    if (GetConsoleScreenBufferInfo(h, &info)) {
        std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
        for (SHORT y = 0; y < info.dwSize.Y && !found; ++y) {
            DWORD got = 0;
            if (!ReadConsoleOutputCharacterW(h, row.data(), static_cast<DWORD>(row.size()),
                                             COORD{0, y}, &got))
                break;
            found = std::wstring(row.data(), got).find(text) != std::wstring::npos;
        }
    }
    CloseHandle(h);
    return found;
}

bool write_keys(const std::string& list) {
    std::vector<INPUT_RECORD> records;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        const std::string one = list.substr(at, end - at);
        unsigned vk = 0, ch = 0, state = 0;
        if (one.size() < 2 || (one[0] != 'd' && one[0] != 'u') ||
            std::sscanf(one.c_str() + 1, "%x:%x:%x", &vk, &ch, &state) != 3)
            return false;
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = one[0] == 'd';
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(vk);
        r.Event.KeyEvent.wVirtualScanCode =
            static_cast<WORD>(MapVirtualKeyW(vk, 0 /* MAPVK_VK_TO_VSC */));
        r.Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(ch);
        r.Event.KeyEvent.dwControlKeyState = state;
        records.push_back(r);
        at = end + 1;
    }
    const HANDLE in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &written) &&
        written == records.size();
    CloseHandle(in);
    return ok;
}

std::wstring wide(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    return w;
}

struct Hold {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string name;
    int ms = 0;
};

int fail(PROCESS_INFORMATION& child, const std::string& step) {
    std::fprintf(stderr, "console_companion: %s did not happen\n", step.c_str());
    TerminateProcess(child.hProcess, kStepFailed);
    WaitForSingleObject(child.hProcess, INFINITE);
    return kStepFailed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: console_companion PROGRAM [STEP...]\n");
        return 2;
    }
    std::vector<std::string> steps(argv + 2, argv + argc);

    Hold hold;
    for (const std::string& step : steps)
        if (step.rfind("--hold=", 0) == 0) {
            const std::size_t colon = step.rfind(':');
            hold.name = step.substr(7, colon - 7);
            hold.ms = std::atoi(step.c_str() + colon + 1);
            hold.file = CreateFileW(wide(hold.name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (hold.file == INVALID_HANDLE_VALUE) {
                std::fprintf(stderr, "console_companion: %s cannot be held\n", hold.name.c_str());
                return kStepFailed;
            }
        }

    // The companion's buffer shows its cursor, so that the program's
    // hidden one tells that its screen came.
    if (const HANDLE own = active_buffer(); own != INVALID_HANDLE_VALUE) {
        const CONSOLE_CURSOR_INFO shown{25, TRUE};
        SetConsoleCursorInfo(own, &shown);
        CloseHandle(own);
    }

    std::wstring command = L"\"" + wide(argv[1]) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &child)) {
        std::fprintf(stderr, "console_companion: %s does not start (%lu)\n", argv[1],
                     GetLastError());
        return kStepFailed;
    }

    std::thread releaser;
    if (hold.file != INVALID_HANDLE_VALUE) {
        if (!wait_until(screen_up)) return fail(child, "the program's screen");
        releaser = std::thread([&hold] {
            std::this_thread::sleep_for(std::chrono::milliseconds(hold.ms));
            CloseHandle(hold.file);
            const HANDLE mark = CreateFileW(wide(hold.name + ".released").c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
        });
    }

    int code = -1;
    for (const std::string& step : steps) {
        bool done = true;
        if (step.rfind("--wait=", 0) == 0) {
            const std::wstring text = wide(step.substr(7));
            done = wait_until([&] { return shows(text); });
        } else if (step.rfind("--keys=", 0) == 0) {
            done = write_keys(step.substr(7));
        } else if (step.rfind("--hold=", 0) != 0) {
            done = false;
        }
        if (!done) {
            code = fail(child, step);
            break;
        }
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    if (releaser.joinable()) releaser.join();
    DWORD exit_code = 0;
    GetExitCodeProcess(child.hProcess, &exit_code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code >= 0 ? code : static_cast<int>(exit_code);
}
