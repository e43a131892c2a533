// O_NOFOLLOW refuses a link at the name itself (ELOOP) in the same call
// that opens the file, so no link can be put there between a look and the
// open.
#include "error/log_append.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rt {

bool append_to_log(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else {
            ok = false;
            break;
        }
    }
    return ::close(fd) == 0 && ok;
}

} // namespace rt
