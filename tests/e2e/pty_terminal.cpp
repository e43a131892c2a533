// The pseudo-terminal, the child process and the emulator they feed.
// Everything the child needs (arguments, environment) is built before the
// fork, so the child only changes directory, redirects its error stream and
// executes.
#include "e2e/pty_terminal.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Runs a child program on a pseudo-terminal, or with no terminal at all, and collects what it
// writes and how it ends. In the first case one private read loop takes bytes off the master end,
// counts and stores them and feeds the emulator; the waits, the resize and the hang-up go through
// that loop, so the screen advances only while one of them runs. The child counts as running until
// its exit status has been collected, even if it has already ended. Error output, and standard
// output when redirected, go to temporary files read back on demand.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The child's environment: the test's, less the size variables, the
// locale's variables (the child's locale is the launch's alone, whatever
// the caller's is) and anything the launch sets itself.
std::vector<std::string>
child_environment(const std::string& term, const std::string& locale,
                  const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> env;
    auto overridden = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        if (name == "LINES" || name == "COLUMNS" || name == "TERM") return true;
        if (name == "LANG" || name == "LANGUAGE" || name.substr(0, 3) == "LC_") return true;
        return std::any_of(extra.begin(), extra.end(),
                           [&](const auto& kv) { return kv.first == name; });
    };
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (!overridden(*e)) env.emplace_back(*e);
    if (!term.empty()) env.push_back("TERM=" + term);
    env.push_back("LANG=" + locale);
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

// The pointers lead into the strings' own buffers: `texts` must outlive the result and stay
// unchanged until the exec. The closing null is the end mark execve() looks for.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Reads with pread() at an offset of its own. The child's redirected stream shares the file
// position with this descriptor, so moving it here would shift where a child still running writes
// next. A null file, as when output was not redirected, gives an empty text.
std::string read_whole(std::FILE* f) {
    std::string out;
    if (f == nullptr) return out;
    const int fd = fileno(f);
    char buf[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
    return out;
}

// Exit code 3 stays 3; death by SIGTERM (15) becomes 143, the way a shell reports it.
int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

[[noreturn]] void exec_child(const std::filesystem::path& cwd, int error_fd,
                             const std::string& program, char** argv, char** envp,
                             int output_fd = -1) {
    // The streams are redirected before the directory change, so that its failure message already
    // lands in the error file. A negative descriptor leaves the stream as it was inherited.
    if (error_fd >= 0) ::dup2(error_fd, STDERR_FILENO);
    if (output_fd >= 0) ::dup2(output_fd, STDOUT_FILENO);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) {
        static const char msg[] = "harness: cannot enter the working directory\n";
        (void)!::write(STDERR_FILENO, msg, sizeof msg - 1);
        ::_exit(126);
    }
    ::execve(program.c_str(), argv, envp);
    // Reached only when execve() fails, as it does not return otherwise. _exit() skips the exit
    // handlers and the stdio buffers copied from the test process, which would otherwise be
    // flushed twice.
    static const char msg[] = "harness: cannot execute the program\n";
    (void)!::write(STDERR_FILENO, msg, sizeof msg - 1);
    ::_exit(127);
}

} // namespace

PtyTerminal::PtyTerminal(const std::string& program, const Launch& launch)
    : screen_(launch.rows, launch.cols, [this](std::string_view answer) {
          // The terminal's answers to the program's queries go back to it.
          while (!answer.empty() && master_ >= 0) {
              const ssize_t n = ::write(master_, answer.data(), answer.size());
              if (n < 0 && errno == EINTR) continue;
              if (n <= 0) break;
              answer.remove_prefix(static_cast<std::size_t>(n));
          }
      }) {

    errors_ = std::tmpfile();
    if (errors_ == nullptr)
        throw std::runtime_error("harness: no temporary file for the error stream");
    if (launch.output_to_file) {
        output_ = std::tmpfile();
        if (output_ == nullptr)
            throw std::runtime_error("harness: no temporary file for the output");
    }

    std::vector<std::string> args{program};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env = child_environment(launch.term, launch.locale, launch.env);
    std::vector<char*> argv = pointers_to(args), envp = pointers_to(env);

    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(launch.rows);
    ws.ws_col = static_cast<unsigned short>(launch.cols);
    const int error_fd = launch.errors_to_terminal ? -1 : fileno(errors_);
    const int output_fd = output_ != nullptr ? fileno(output_) : -1;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0)
        throw std::runtime_error(std::string("harness: forkpty: ") + std::strerror(errno));
    if (pid_ == 0) exec_child(launch.cwd, error_fd, program, argv.data(), envp.data(), output_fd);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyTerminal::~PtyTerminal() {
    // A child that has ended but was not collected also gets here. Its pid stays reserved until
    // the wait, so the signal cannot hit another process, and the blocking reap leaves no zombie.
    if (pid_ > 0 && running()) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0) ::close(master_);
    if (errors_ != nullptr) std::fclose(errors_);
    if (output_ != nullptr) std::fclose(output_);
}

void PtyTerminal::send(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // the program has gone; what it shows tells the test
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtyTerminal::resize(int rows, int cols) {
    // Everything sent at the old size is taken in first.
    pump(0ms);
    // The emulator and the kernel each keep a size, and both must change: the ioctl is what makes
    // the kernel send SIGWINCH, and the repaint that follows is read at the new width.
    screen_.resize(rows, cols);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::hang_up() {
    pump(0ms);
    if (master_ >= 0) ::close(master_);
    // With -1 here, later sends and size changes do nothing; the closed flag lets the waits finish
    // on the exit status alone.
    master_ = -1;
    output_closed_ = true;
}

// Waits at most `wait` for the first bytes, then drains what is there. The limit is tested before
// each read, so one call takes at most 262143 + 8192 = 270335 bytes. On a closed terminal it
// sleeps instead, which keeps the waiting loops from spinning.
void PtyTerminal::pump(std::chrono::milliseconds wait) {
    if (output_closed_ || master_ < 0) {
        // Nothing to read: still let the time pass that the caller waits.
        if (wait.count() > 0) ::usleep(static_cast<useconds_t>(wait.count()) * 1000);
        return;
    }
    struct pollfd p {
        master_, POLLIN, 0
    };
    int timeout = static_cast<int>(wait.count());
    // A program that never stops writing must not keep the test in here:
    // the caller's patience is checked between rounds.
    for (std::size_t taken = 0; taken < (1u << 18);) {
        const int n = ::poll(&p, 1, timeout);
        if (n < 0 && errno == EINTR) continue;
        // Nothing came in time. The terminal is not marked closed, so the next call polls again.
        if (n <= 0) return;
        char buf[8192];
        const ssize_t got = ::read(master_, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // EIO: the program and everything it started have closed the
            // terminal; nothing more will come.
            output_closed_ = true;
            return;
        }
        bytes_received_ += static_cast<std::size_t>(got);
        received_.append(buf, static_cast<std::size_t>(got));
        taken += static_cast<std::size_t>(got);
        screen_.feed(std::string_view(buf, static_cast<std::size_t>(got)));
        // Take in whatever else is already there, without waiting again.
        timeout = 0;
    }
}

void PtyTerminal::reap(bool block) {
    // The status can be collected only once; after that the pid may belong to another process.
    if (exit_code_ || pid_ <= 0) return;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_) exit_code_ = exit_code_of(status);
}

bool PtyTerminal::wait_until(const std::function<bool(const PtyTerminal&)>& done,
                             std::chrono::milliseconds patience) {
    const auto until = Clock::now() + patience;
    for (;;) {
        pump(0ms);
        if (done(*this)) return true;
        reap(false);
        // An ended program is not enough to give up, since its last bytes may still be unread;
        // both conditions together mean the screen can no longer change.
        if (!running() && output_closed_) return done(*this);
        // Tested after `done`, so even zero patience gets one look at the screen.
        if (Clock::now() >= until) return false;
        pump(20ms);
    }
}

bool PtyTerminal::wait_for_text(std::string_view text, std::chrono::milliseconds patience) {
    return wait_until([text](const PtyTerminal& t) { return t.screen_contains(text); }, patience);
}

std::optional<int> PtyTerminal::wait_exit(std::chrono::milliseconds patience) {
    const auto until = Clock::now() + patience;
    for (;;) {
        reap(false);
        if (!running()) {
            // The last frame may still be on its way: read until the
            // terminal is closed (or a grandchild keeps it open a while).
            const auto drain_until = std::min(until, Clock::now() + 2s);
            while (!output_closed_ && Clock::now() < drain_until) pump(20ms);
            return exit_code_;
        }
        if (Clock::now() >= until) return std::nullopt;
        // Reading goes on during the wait because a full terminal buffer would block the program
        // in write() and it would never exit.
        pump(20ms);
    }
}

TerminalModes PtyTerminal::modes() const {
    TerminalModes m;
    m.alternate_screen = screen_.alternate_screen();
    // The last switch of the mode the program sent.
    const auto on = received_.rfind("\x1b[?2004h"), off = received_.rfind("\x1b[?2004l");
    m.bracketed_paste = on != std::string::npos && (off == std::string::npos || off < on);
    // The master end reads the modes the program set on its end.
    struct termios t {};
    if (master_ >= 0 && ::tcgetattr(master_, &t) == 0) {
        m.canonical = (t.c_lflag & ICANON) != 0;
        m.echo = (t.c_lflag & ECHO) != 0;
    }
    return m;
}

std::optional<unsigned long long> PtyTerminal::write_calls() const {
    if (!running()) return std::nullopt;
    std::FILE* io = std::fopen(("/proc/" + std::to_string(pid_) + "/io").c_str(), "r");
    if (io == nullptr) return std::nullopt;
    char line[128];
    std::optional<unsigned long long> calls;
    unsigned long long n = 0;
    // A line such as "syscw: 42" sets the count to 42; other lines do not match the literal prefix
    // and are passed over.
    while (std::fgets(line, sizeof line, io) != nullptr)
        if (std::sscanf(line, "syscw: %llu", &n) == 1) calls = n;
    std::fclose(io);
    return calls;
}

std::string PtyTerminal::error_output() const { return read_whole(errors_); }

std::string PtyTerminal::standard_output() const { return read_whole(output_); }

PlainRun run_without_terminal(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& cwd, const std::filesystem::path& input,
                              std::chrono::milliseconds patience) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) throw std::runtime_error("harness: no temporary files");
    const std::string in_path = input.empty() ? std::string("/dev/null") : input.string();
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env = child_environment("", kUtf8Locale, {});
    std::vector<char*> argv = pointers_to(argv_text), envp = pointers_to(env);

    const int in_fd = ::open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in_fd < 0) throw std::runtime_error("harness: cannot open " + in_path);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("harness: fork failed");
    if (pid == 0) {
        ::dup2(in_fd, STDIN_FILENO);
        ::dup2(fileno(out), STDOUT_FILENO);
        // Out of the test's own session too, so no terminal is reachable.
        ::setsid();
        exec_child(cwd, fileno(err), program, argv.data(), envp.data());
    }
    ::close(in_fd);

    PlainRun run;
    const auto until = Clock::now() + patience;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            run.exit_code = exit_code_of(status);
            break;
        }
        if (Clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(10'000);
    }
    run.out = read_whole(out);
    run.err = read_whole(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

std::string varneli_binary() {
    const char* bin = std::getenv("VARNELI_BIN");
    return bin != nullptr ? bin : "";
}

} // namespace e2e
