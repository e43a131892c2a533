// The signals that end a run or change the terminal's size, turned into
// bytes on a pipe that a key wait can poll beside the keyboard, so that no
// work happens inside a signal handler and no signal is lost between two
// waits.
//
// Invariants: at most one SignalPipe is installed at a time; uninstall()
// puts back exactly the handlers that install() found, and is safe to call
// when install() never ran or failed.
#pragma once

#include <csignal>
#include <vector>

namespace rt::curses {

class SignalPipe {
  public:
    SignalPipe() = default;
    ~SignalPipe() { uninstall(); }
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Creates the pipe and catches `signals`. Throws std::system_error.
    void install(const std::vector<int>& signals);
    void uninstall();

    // The end to poll for reading; -1 when not installed.
    int fd() const { return read_fd_; }
    // The signals caught since the last call, oldest first.
    std::vector<int> drain();

  private:
    struct Saved {
        int signo;
        struct sigaction action;
    };
    std::vector<Saved> saved_;
    int read_fd_ = -1;
    int write_fd_ = -1;
};

} // namespace rt::curses
