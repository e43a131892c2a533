// The runtime's log of unrecoverable internal errors, "hb_out.log" in the
// working directory: each fault appended with its time and text.
#pragma once

#include <string>

namespace rt {

// Appends the fault, never through a link at the log's name; failures to
// write the log are ignored (there is no one left to tell but the error
// stream, which the caller writes too).
void append_fatal_log(const std::string& directory, const std::string& text);

} // namespace rt
