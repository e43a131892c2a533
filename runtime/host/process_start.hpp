// The platform's part of the process start-up: the terminal driver the run
// shows on, the stream the run's error text goes to, and the end of the
// process once that text is out.
//
// Each platform's build has one terminal driver (the terminal's, through its
// terminfo description, on POSIX; the console on Windows): whatever driver
// the GT switch or HB_GT names, the run comes up on it.
//
// The run writes UTF-8 (the table's code page 437 turned into glyphs);
// where the platform needs it, the error stream turns that into what the
// device it reaches shows correctly.
#pragma once

#include "host/error_stream.hpp"
#include "term/driver.hpp"

#include <memory>

namespace rt {

// The platform's terminal driver, not yet started.
std::unique_ptr<Driver> platform_driver();

ErrorStream& process_error_stream();

// What the platform does once the run has ended with `exit_code` and its
// error text is out; gives the process's exit code.
int process_end(int exit_code);

} // namespace rt
