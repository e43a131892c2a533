#include "term/curses/frame_output.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>
#include <unistd.h>

// The link's own write(): the C library's.
extern "C" ssize_t __real_write(int fd, const void* bytes, size_t count);

namespace {

// The descriptor kept, -1 for none. Read by the signal handler's write too:
// a type it reads whole.
volatile std::sig_atomic_t g_kept_fd = -1;
std::string g_kept;

// Writes all of `bytes`, as ncurses does: a short write continues, an
// interrupted one is retried, and any other failure (the terminal is gone)
// drops the rest, which the next look at the keyboard then reports.
void send_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = __real_write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

void send_kept(int fd) {
    const int saved_errno = errno;
    send_all(fd, g_kept.data(), g_kept.size());
    g_kept.clear();
    errno = saved_errno;
}

} // namespace

// Every write() of the program comes here.
extern "C" __attribute__((used)) ssize_t __wrap_write(int fd, const void* bytes, size_t count) {
    if (fd < 0 || fd != g_kept_fd) return __real_write(fd, bytes, count);
    try {
        g_kept.append(static_cast<const char*>(bytes), count);
    } catch (...) {
        // No room to keep it: what was kept goes first, then this.
        send_kept(fd);
        return __real_write(fd, bytes, count);
    }
    return static_cast<ssize_t>(count);
}

namespace rt::curses {

FrameOutput::FrameOutput(int fd) { g_kept_fd = fd; }

FrameOutput::~FrameOutput() {
    const int fd = g_kept_fd;
    g_kept_fd = -1;
    send_kept(fd);
}

} // namespace rt::curses
