// The signals of a run on a terminal. Those that end a run or change the
// terminal's size become bytes on a pipe that a key wait can poll beside
// the keyboard, so that no work happens inside a signal handler and no
// signal is lost between two waits. Those that stop the process because of
// a fault in it cannot wait for a key wait: their handler gives the terminal
// back with async-signal-safe calls only (the restore bytes and the
// terminal modes handed over in advance) and ends the process with the
// signal's default action.
//
// Invariants: at most one SignalPipe and one FaultRestore are installed at a
// time; uninstall() puts back exactly the handlers that install() found,
// and is safe to call when install() never ran or failed. The fault handler
// reads only what was complete before it was installed.
#pragma once

#include <csignal>
#include <string_view>
#include <termios.h>
#include <vector>

namespace rt::tty {

// Every signal whose default action ends the process, except the faults
// below and the two that cannot be caught: each ends the run as SIGTERM
// does (exit code 128 + n).
std::vector<int> ending_signals();

// The signals raised by a fault of the process itself.
std::vector<int> fault_signals();

// A signal's action as found before it was caught.
struct SavedAction {
    int signo;
    struct sigaction action;
};

class SignalPipe {
  public:
    SignalPipe() = default;
    ~SignalPipe() { uninstall(); }
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Creates the pipe and catches `signals`, but for any this process may
    // not catch (under valgrind, one real-time signal). Throws
    // std::system_error.
    void install(const std::vector<int>& signals);
    void uninstall();

    // The end to poll for reading; -1 when not installed.
    int fd() const { return read_fd_; }
    // The signals caught since the last call, oldest first.
    std::vector<int> drain();

  private:
    std::vector<SavedAction> saved_;
    int read_fd_ = -1;
    int write_fd_ = -1;
};

class FaultRestore {
  public:
    // The most restore bytes a terminal description's resets take.
    static constexpr std::size_t max_restore_bytes = 512;

    FaultRestore() = default;
    ~FaultRestore() { uninstall(); }
    FaultRestore(const FaultRestore&) = delete;
    FaultRestore& operator=(const FaultRestore&) = delete;

    // On a fault signal, `restore` goes to `output_fd` and the modes
    // `found` are set on `tty_fd` before the process ends; `restore` is cut
    // at max_restore_bytes. Throws std::system_error.
    void install(std::string_view restore, int output_fd, int tty_fd, const struct termios& found);
    void uninstall();

  private:
    std::vector<SavedAction> saved_;
    bool stack_set_ = false;
    stack_t old_stack_{};
};

} // namespace rt::tty
