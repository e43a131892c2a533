// The platform's part of the process start-up: the stream the run's error
// text goes to, and the end of the process once that text is out. The run
// writes UTF-8 (the table's code page 437 turned into glyphs); where the
// platform needs it, this stream turns that into what the device it reaches
// shows correctly. Everything written is out once the stream is flushed.
#pragma once

#include <ostream>

namespace rt {

std::ostream& process_error_stream();

// What the platform does once the run has ended with `exit_code` and its
// error text is out; gives the process's exit code.
int process_end(int exit_code);

} // namespace rt
