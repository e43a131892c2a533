// On POSIX the driver is the terminal's through its terminfo description,
// and the error stream is the standard error as it is: a terminal there
// takes UTF-8, and a file or pipe gets the bytes unchanged.
#include "host/process_start.hpp"

#include "term/tty/tty_driver.hpp"

#include <cerrno>

#include <unistd.h>

namespace rt {

namespace {

// A standard error that is closed or full loses the text: there is nobody
// left to tell.
class StandardError final : public ErrorStream {
  public:
    void write(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }
};

} // namespace

std::unique_ptr<Driver> platform_driver() { return std::make_unique<TtyDriver>(); }

ErrorStream& process_error_stream() {
    static StandardError stream;
    return stream;
}

int process_end(int exit_code) { return exit_code; }

} // namespace rt
