// The hold through each platform's own calls, as another program would take
// it.
#include "support/exclusive_hold.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <utility>

namespace testing_support {

ExclusiveHold::ExclusiveHold(std::string path) : path_(std::move(path)) {}

#ifdef _WIN32

bool ExclusiveHold::try_take() {
    if (held_) return true;
    // Share mode 0 makes the open itself the hold: it fails while another handle to the file is
    // open. OPEN_EXISTING keeps a missing file from being created.
    HANDLE h = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = static_cast<long long>(reinterpret_cast<std::intptr_t>(h));
    held_ = true;
    return true;
}

ExclusiveHold::~ExclusiveHold() {
    if (handle_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle_)));
}

#else

bool ExclusiveHold::try_take() {
    if (held_) return true;
    // A descriptor whose lock was refused is kept, so a later try only repeats the flock.
    if (handle_ < 0) handle_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (handle_ < 0) return false;
    // The lock belongs to this open file description, so it also conflicts with a flock taken
    // elsewhere in the same process. LOCK_NB makes a refusal return at once instead of waiting.
    held_ = ::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0;
    return held_;
}

ExclusiveHold::~ExclusiveHold() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

#endif

// The temporary gives its hold up again before the caller goes on. A file that cannot be opened,
// such as a missing one, gives false as well.
bool free_to_hold(const std::string& path) { return ExclusiveHold(path).try_take(); }

} // namespace testing_support
