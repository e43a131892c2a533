// The ways out of a run other than MAIN returning. Each is thrown where it
// happens and unwinds to the start-up code, which closes the tables, gives the
// terminal back, writes the error stream and turns it into the exit code.
// Nothing below the start-up code ends the process itself.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace rt {

// Quit chosen in the error alert (or forced by NOALERT): the message and the
// call trace go to the error stream, exit code 1.
struct QuitSignal {
    std::string message; // already formatted, "Called from" lines included
    int exit_code = 1;
};

// Alt+C or Ctrl+Break at a key wait while the cancel setting is on.
struct CancelSignal {
    std::string message; // "Cancelled at: ..." and the trace
};

// SIGTERM, SIGHUP, SIGINT or SIGQUIT noticed at a key wait (in raw mode the
// keyboard sends none of them: Ctrl+C is a key; they come from outside).
struct TerminateSignal {
    int signal_number = 0;
};

// An internal fault of the runtime that cannot be recovered from: logged to
// hb_out.log by the start-up code, exit code 1. The log may keep more than
// the error stream is told: the codes of a file failure behind the fault.
struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& what) : FatalError(what, what) {}
    FatalError(const std::string& what, std::string for_the_log)
        : std::runtime_error(what), logged(std::move(for_the_log)) {}
    std::string logged; // the fault as hb_out.log keeps it
};

} // namespace rt
