// The self-pipe: the handler only writes the signal's number, one byte,
// without blocking (a full pipe already holds enough to wake the wait), and
// raises a flag first, so that a look at the pipe when no signal came costs
// no read.
//
// The fault path: the handler runs on a stack of its own (a fault may be
// the stack running out), writes the restore bytes, sets the modes found at
// start, puts the default action back and raises the signal again, which
// ends the process as the fault would have (a core file where the system
// makes one). Everything it touches is static and filled before the
// handlers are installed.
#include "term/tty/signal_pipe.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace rt::tty {

std::vector<int> ending_signals() {
    std::vector<int> out = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                            SIGALRM,   SIGUSR1, SIGUSR2, SIGPOLL, SIGPROF,
                            SIGVTALRM, SIGXCPU, SIGXFSZ, SIGSYS,  SIGTRAP};
#ifdef SIGSTKFLT
    out.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    out.push_back(SIGPWR);
#endif
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) out.push_back(s);
#endif
    return out;
}

std::vector<int> fault_signals() { return {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}; }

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

// What the fault handler gives back; `g_fault_armed` is raised only once
// the rest is complete, and lowered before any of it changes.
char g_restore[FaultRestore::max_restore_bytes];
std::size_t g_restore_len = 0;
int g_output_fd = -1;
int g_tty_fd = -1;
struct termios g_found {};
volatile std::sig_atomic_t g_fault_armed = 0;

// A fault stack: enough for the handler's few calls.
constexpr std::size_t kFaultStackBytes = 64 * 1024;
alignas(16) char g_fault_stack[kFaultStackBytes];

extern "C" void on_fault(int signo) {
    if (g_fault_armed != 0) {
        g_fault_armed = 0; // a fault inside the handler goes straight on
        std::size_t done = 0;
        while (done < g_restore_len) {
            const ssize_t n = ::write(g_output_fd, g_restore + done, g_restore_len - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        // Now, not after the output drains: a terminal that stopped reading
        // must not keep the process from ending.
        ::tcsetattr(g_tty_fd, TCSANOW, &g_found);
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signo, &dfl, nullptr);
    // Delivered as soon as the handler returns (the signal is blocked while
    // it runs); a fault of an instruction comes again then by itself.
    ::raise(signo);
}

// Catches each of `signals` with `handler`, noting in `saved` the action
// each had; false, with errno set, at the first that fails. A signal the
// process may not catch (EINVAL: one a debugger or valgrind keeps for
// itself) is passed over: nothing can send it to end the run either.
bool catch_signals(const std::vector<int>& signals, void (*handler)(int), int flags,
                   std::vector<SavedAction>& saved) {
    for (int signo : signals) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = flags;
        SavedAction s{signo, {}};
        if (::sigaction(signo, &sa, &s.action) != 0) {
            if (errno == EINVAL) continue;
            return false;
        }
        saved.push_back(s);
    }
    return true;
}

// Puts back the actions of `saved`, the last caught first.
void put_back(std::vector<SavedAction>& saved) {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        ::sigaction(it->signo, &it->action, nullptr);
    saved.clear();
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
    if (!catch_signals(signals, on_signal, SA_RESTART, saved_)) {
        const int e = errno;
        uninstall();
        throw std::system_error(e, std::generic_category(), "sigaction");
    }
}

void SignalPipe::uninstall() {
    put_back(saved_);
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

void FaultRestore::install(std::string_view restore, int output_fd, int tty_fd,
                           const struct termios& found) {
    uninstall();
    g_restore_len = std::min(restore.size(), max_restore_bytes);
    std::memcpy(g_restore, restore.data(), g_restore_len);
    g_output_fd = output_fd;
    g_tty_fd = tty_fd;
    g_found = found;
    g_fault_armed = 1;

    stack_t stack{};
    stack.ss_sp = g_fault_stack;
    stack.ss_size = kFaultStackBytes;
    stack_set_ = ::sigaltstack(&stack, &old_stack_) == 0;
    if (!catch_signals(fault_signals(), on_fault, SA_ONSTACK, saved_)) {
        const int e = errno;
        uninstall();
        throw std::system_error(e, std::generic_category(), "sigaction");
    }
}

void FaultRestore::uninstall() {
    g_fault_armed = 0;
    put_back(saved_);
    if (stack_set_) ::sigaltstack(&old_stack_, nullptr);
    stack_set_ = false;
}

} // namespace rt::tty
