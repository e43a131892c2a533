// On POSIX the error stream is the standard error as it is: a terminal
// there takes UTF-8, and a file or pipe gets the bytes unchanged.
#include "host/process_start.hpp"

#include <iostream>

namespace rt {

std::ostream& process_error_stream() {
    return std::cerr;
}

int process_end(int exit_code) {
    return exit_code;
}

} // namespace rt
