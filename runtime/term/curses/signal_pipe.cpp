// The self-pipe: the handler only writes the signal's number, one byte,
// without blocking (a full pipe already holds enough to wake the wait), and
// raises a flag first, so that a look at the pipe when no signal came costs
// no read.
#include "term/curses/signal_pipe.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace rt::curses {

namespace {

// Shared with the handler: a type it reads whole wherever the signal cuts
// into the code that sets it.
volatile std::sig_atomic_t g_write_fd = -1;
volatile std::sig_atomic_t g_caught = 0;

extern "C" void on_signal(int signo) {
    const int saved_errno = errno;
    const unsigned char b = static_cast<unsigned char>(signo);
    const int fd = g_write_fd;
    g_caught = 1;
    if (fd >= 0) {
        ssize_t r = ::write(fd, &b, 1);
        (void)r;
    }
    errno = saved_errno;
}

} // namespace

void SignalPipe::install(const std::vector<int>& signals) {
    uninstall();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "signal pipe");
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    g_write_fd = write_fd_;
    g_caught = 0;
    for (int signo : signals) {
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        Saved s{signo, {}};
        if (::sigaction(signo, &sa, &s.action) != 0) {
            const int e = errno;
            uninstall();
            throw std::system_error(e, std::generic_category(), "sigaction");
        }
        saved_.push_back(s);
    }
}

void SignalPipe::uninstall() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) ::sigaction(it->signo, &it->action, nullptr);
    saved_.clear();
    g_write_fd = -1;
    if (read_fd_ >= 0) ::close(read_fd_);
    if (write_fd_ >= 0) ::close(write_fd_);
    read_fd_ = write_fd_ = -1;
}

std::vector<int> SignalPipe::drain() {
    std::vector<int> out;
    if (read_fd_ < 0 || g_caught == 0) return out;
    // Lowered before the read: a signal that comes during it raises the flag
    // again, and its byte is read now or at the next look.
    g_caught = 0;
    unsigned char buf[64];
    for (;;) {
        ssize_t n = ::read(read_fd_, buf, sizeof buf);
        if (n > 0) {
            out.insert(out.end(), buf, buf + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    return out;
}

} // namespace rt::curses
