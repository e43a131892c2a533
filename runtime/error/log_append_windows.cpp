// FILE_FLAG_OPEN_REPARSE_POINT opens a link (or any reparse point) itself
// instead of its target; one that turns out to be a reparse point is closed
// again unwritten.
#include "error/log_append.hpp"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {

namespace {

// UTF-8 when the path is valid UTF-8, else the system's ANSI code page, in
// which the C runtime gives the current folder.
std::vector<wchar_t> wide_path(const std::string& path) {
    for (auto [code_page, flags] :
         {std::pair<UINT, DWORD>{CP_UTF8, MB_ERR_INVALID_CHARS}, {CP_ACP, 0}}) {
        const int n = ::MultiByteToWideChar(code_page, flags, path.c_str(), -1, nullptr, 0);
        if (n <= 0) continue;
        std::vector<wchar_t> w(static_cast<std::size_t>(n));
        ::MultiByteToWideChar(code_page, flags, path.c_str(), -1, w.data(), n);
        return w;
    }
    return {};
}

} // namespace

bool append_to_log(const std::string& path, std::string_view bytes) {
    const std::vector<wchar_t> wide = wide_path(path);
    if (wide.empty()) return false;
    HANDLE h =
        ::CreateFileW(wide.data(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool ok =
        ::GetFileInformationByHandle(h, &info) != 0 &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        ok = ::WriteFile(h, bytes.data() + done, want, &wrote, nullptr) != 0 && wrote > 0;
        done += wrote;
    }
    return ::CloseHandle(h) != 0 && ok;
}

} // namespace rt
