// The table files through the Windows file API. The exclusive open is the
// system's own: the file is opened with no sharing, so that every other open
// of it, by any program, fails with the sharing violation (32) for as long as
// the table holds it; a shared open lets others read and write beside it.
// Every failure leaves this file as the system's own error code, which is
// what the operator is shown.
//
// Descriptors: a file handle is a kernel handle, whose value always fits in
// 32 bits, so it travels through the seam's int as it is.
#include "dbf/file_io.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>

namespace rt {

namespace {

IoResult failed() {
    DWORD e = GetLastError();
    return IoResult{-1, e == 0 ? dos::GeneralFailure : static_cast<int>(e)};
}

HANDLE handle_of(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

// The path as the wide string the API takes. A path that is valid UTF-8 is
// read as UTF-8 (plain ASCII names among them); any other is taken in the
// system's ANSI code page, which is what the C runtime's narrow names (the
// current folder, a folder listing) are in.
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

class WindowsFileIo final : public FileIo {
  public:
    IoResult open(const std::string& path, OpenMode mode) override {
        std::wstring name = wide(path);
        if (name.empty()) return IoResult{-1, ERROR_INVALID_NAME};
        DWORD access = GENERIC_READ | (mode.writable ? GENERIC_WRITE : 0);
        DWORD share = mode.exclusive ? 0 : (FILE_SHARE_READ | FILE_SHARE_WRITE);
        HANDLE h = CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return failed();
        return IoResult{static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(h)), 0};
    }
    IoResult size(int fd) override {
        LARGE_INTEGER s{};
        if (!GetFileSizeEx(handle_of(fd), &s)) return failed();
        return IoResult{static_cast<std::int64_t>(s.QuadPart), 0};
    }
    IoResult pread(int fd, void* buf, std::size_t n, std::int64_t offset) override {
        OVERLAPPED o = at(offset);
        DWORD got = 0;
        if (!ReadFile(handle_of(fd), buf, clamp(n), &got, &o)) {
            // A read that starts at or past the end of the file.
            if (GetLastError() == ERROR_HANDLE_EOF) return IoResult{0, 0};
            return failed();
        }
        return IoResult{static_cast<std::int64_t>(got), 0};
    }
    IoResult pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) override {
        OVERLAPPED o = at(offset);
        DWORD put = 0;
        if (!WriteFile(handle_of(fd), buf, clamp(n), &put, &o)) return failed();
        return IoResult{static_cast<std::int64_t>(put), 0};
    }
    // The system has one flush: the data and the file's metadata together.
    IoResult flush_data(int fd) override { return flush(fd); }
    IoResult flush(int fd) override {
        if (!FlushFileBuffers(handle_of(fd))) return failed();
        return IoResult{0, 0};
    }
    IoResult close(int fd) override {
        if (!CloseHandle(handle_of(fd))) return failed();
        return IoResult{0, 0};
    }
};

} // namespace

std::shared_ptr<FileIo> platform_file_io() {
    static const std::shared_ptr<FileIo> io = std::make_shared<WindowsFileIo>();
    return io;
}

} // namespace rt
