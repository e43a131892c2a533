// The ways out of a run other than MAIN returning. Each is thrown where it
// happens and unwinds to the start-up code, which closes the tables, gives the
// terminal back, writes the error stream and turns it into the exit code.
// Nothing below the start-up code ends the process itself.
#pragma once

#include <stdexcept>
#include <string>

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
// hb_out.log by the start-up code, exit code 1.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace rt
