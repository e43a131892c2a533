// The table files through the Windows file API. A WindowsFile owns its
// HANDLE. The exclusive open is the system's own: the file is opened with
// no sharing, so that every other open of it, by any program, fails with
// the sharing violation (32) for as long as the table holds it; a shared
// open lets others read and write beside it. Every failure leaves this file
// as the system's own error code, which is what the operator is shown, and
// is also the system's error beside it; a refusal of this layer's own (a
// closed file, a name that cannot be a path) has no system error.
//
// Other programs open a file for a moment on their own: a virus scanner, the
// search indexer, a backup agent, an SMB client that keeps a closed handle
// cached. While one of them holds it, an open that shares nothing fails with
// the sharing violation, a write into a range it locked with the lock
// violation, and a file being scanned or removed may deny access for a
// moment. So the open and each write try again quietly, with a short
// backoff, for about 2.5 s before the failure goes up to the operator's
// alert (whose Retry starts the same again); nothing else is tried again.
//
// A file on a network volume (a UNC path, or a drive the system reports as
// remote) is not kept safe by its exclusive open: a server such as Samba
// enforces share modes only among its own clients of the same kind, so
// another program may still replace or cut the file. There the table checks
// the name and the size before each write, as on POSIX.
//
// Names: a path that is valid UTF-8 is read as UTF-8 (plain ASCII names
// among them), any other in the system's ANSI code page, which is what the
// C runtime's narrow names (the current folder) are in; a folder's names
// come back as UTF-8, so that each one opens as the file it names.
#include "dbf/file_io.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace rt {

namespace {

// A call that failed without setting the error still shows a code.
FileError last_error() {
    const auto e = static_cast<int>(GetLastError());
    return FileError{e == 0 ? dos::GeneralFailure : e, e};
}

FileError refused(int code) { return FileError{code, 0}; }

IoResult failed() { return IoResult{-1, last_error()}; }

// What another program's moment with the file can cause: a sharing or
// lock violation, or access denied on a file that is there and that its
// attributes let be written (a read-only file or a folder is refused for
// good, and said so at once).
bool may_pass(int code, const std::wstring& name) {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return true;
    if (code != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Runs `attempt` (which returns its result with the system's error code, 0
// on success) until it succeeds, fails in a way no other program's moment
// explains, or the quiet waits have added up to about 2.5 s: 10 ms first,
// each wait twice the one before up to a quarter of a second.
template <class Attempt> auto quietly_retried(const std::wstring& name, Attempt attempt) {
    constexpr DWORD kFirst = 10, kLongest = 250, kWithin = 2500;
    DWORD waited = 0, next = kFirst;
    for (;;) {
        auto result = attempt();
        if (!result.error.failed() || waited >= kWithin || !may_pass(result.error.code, name))
            return result;
        const DWORD pause = std::min(next, kWithin - waited);
        Sleep(pause);
        waited += pause;
        next = std::min(next * 2, kLongest);
    }
}

std::wstring wide_in(UINT code_page, DWORD flags, const std::string& s) {
    const int n =
        MultiByteToWideChar(code_page, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(code_page, flags, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::wstring wide(const std::string& path) {
    if (path.empty()) return {};
    std::wstring w = wide_in(CP_UTF8, MB_ERR_INVALID_CHARS, path);
    return w.empty() ? wide_in(CP_ACP, 0, path) : w;
}

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.pop_back(); // the terminating zero
    return s;
}

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return o;
}

// One call moves at most what a DWORD counts; the seam allows a short move.
DWORD clamp(std::size_t n) {
    constexpr std::size_t most = std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(n < most ? n : most);
}

// Whether `name` lies on a network volume: a UNC path (\\server\share or
// \\?\UNC\...), or a path on a drive of type remote.
bool on_network(const std::wstring& name) {
    const DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n == 0) return false;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(name.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return false;
    full.resize(got);
    auto starts = [&](std::wstring_view p) { return full.compare(0, p.size(), p) == 0; };
    if (starts(L"\\\\?\\UNC\\")) return true;
    if (starts(L"\\\\?\\") || starts(L"\\\\.\\"))
        full.erase(0, 4);
    else if (starts(L"\\\\"))
        return true;
    if (full.size() < 2 || full[1] != L':') return false;
    const wchar_t root[] = {full[0], L':', L'\\', L'\0'};
    return GetDriveTypeW(root) == DRIVE_REMOTE;
}

StatResult stat_of(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return StatResult{{}, last_error()};
    FileStat s;
    s.device = info.dwVolumeSerialNumber;
    s.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.links = info.nNumberOfLinks;
    s.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                       info.nFileSizeLow);
    return StatResult{s, {}};
}

class WindowsFile final : public File {
  public:
    WindowsFile(HANDLE h, bool exclusive, std::wstring name)
        : h_(h), exclusive_(exclusive && !on_network(name)), name_(std::move(name)) {}
    ~WindowsFile() override {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    WindowsFile(const WindowsFile&) = delete;
    WindowsFile& operator=(const WindowsFile&) = delete;

    IoResult read(void* buf, std::size_t n, std::int64_t offset) override {
        if (closed()) return gone();
        OVERLAPPED o = at(offset);
        DWORD got = 0;
        if (!ReadFile(h_, buf, clamp(n), &got, &o)) {
            // A read that starts at or past the end of the file.
            if (GetLastError() == ERROR_HANDLE_EOF) return IoResult{0, {}};
            return failed();
        }
        return IoResult{static_cast<std::int64_t>(got), {}};
    }
    IoResult write(const void* buf, std::size_t n, std::int64_t offset) override {
        if (closed()) return gone();
        return quietly_retried(name_, [&] {
            OVERLAPPED o = at(offset);
            DWORD put = 0;
            if (!WriteFile(h_, buf, clamp(n), &put, &o)) return failed();
            return IoResult{static_cast<std::int64_t>(put), {}};
        });
    }
    // The system has one sync: the data and the file's metadata together.
    IoResult sync_data() override { return sync(); }
    IoResult sync() override {
        if (closed()) return gone();
        if (!FlushFileBuffers(h_)) return failed();
        return IoResult{0, {}};
    }
    StatResult stat() override {
        if (closed()) return StatResult{{}, refused(ERROR_INVALID_HANDLE)};
        return stat_of(h_);
    }
    // Sharing nothing, the open keeps every other open of the file out, and
    // with it any rename, removal or cut; not so on a network volume.
    bool others_kept_out() const override { return exclusive_; }
    IoResult close() override {
        if (closed()) return gone();
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(h)) return failed();
        return IoResult{0, {}};
    }

  private:
    // A closed file holds INVALID_HANDLE_VALUE, which the API takes for the
    // current process: no call may pass it on.
    bool closed() const { return h_ == INVALID_HANDLE_VALUE; }
    static IoResult gone() { return IoResult{-1, refused(ERROR_INVALID_HANDLE)}; }

    HANDLE h_;
    bool exclusive_; // opened sharing nothing, on a volume of this machine
    std::wstring name_;
};

class WindowsFileIo final : public FileIo {
  public:
    OpenedFile open(const std::string& path, OpenMode mode) override {
        std::wstring name = wide(path);
        if (name.empty()) return OpenedFile{nullptr, refused(ERROR_INVALID_NAME)};
        DWORD access = GENERIC_READ | (mode.writable ? GENERIC_WRITE : 0);
        DWORD share = mode.exclusive ? 0 : (FILE_SHARE_READ | FILE_SHARE_WRITE);
        return quietly_retried(name, [&] {
            HANDLE h = CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) return OpenedFile{nullptr, last_error()};
            return OpenedFile{std::make_unique<WindowsFile>(h, mode.exclusive, name), {}};
        });
    }
    // An open that asks for no access to the data is not subject to the
    // sharing of other opens, so a file the table holds exclusively can be
    // looked at by name too.
    StatResult stat(const std::string& path) override {
        std::wstring name = wide(path);
        if (name.empty()) return StatResult{{}, refused(ERROR_INVALID_NAME)};
        HANDLE h =
            CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return StatResult{{}, last_error()};
        StatResult r = stat_of(h);
        CloseHandle(h);
        return r;
    }
    FolderListing list(const std::string& folder) override {
        std::wstring pattern = wide(folder.empty() ? std::string(".") : folder);
        if (pattern.empty()) return FolderListing{{}, refused(ERROR_INVALID_NAME)};
        if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
        pattern += L'*';
        WIN32_FIND_DATAW found{};
        HANDLE h = FindFirstFileW(pattern.c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return FolderListing{{}, last_error()};
        FolderListing out;
        do {
            const std::wstring_view n = found.cFileName;
            if (n != L"." && n != L"..") out.names.push_back(utf8(found.cFileName));
        } while (FindNextFileW(h, &found));
        if (GetLastError() != ERROR_NO_MORE_FILES) out.error = last_error();
        FindClose(h);
        return out;
    }
};

} // namespace

std::shared_ptr<FileIo> platform_file_io() {
    static const std::shared_ptr<FileIo> io = std::make_shared<WindowsFileIo>();
    return io;
}

// The system's message for the code in the language it is set to, its
// closing line break left out.
std::string system_error_words(int system) {
    if (system == 0) return {};
    std::string words = "Windows error " + std::to_string(system);
    wchar_t message[512] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, static_cast<DWORD>(system), 0, message,
                                   static_cast<DWORD>(std::size(message)), nullptr);
    std::string text = n == 0 ? std::string() : utf8(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (!text.empty()) words += ": " + text;
    return words;
}

} // namespace rt
